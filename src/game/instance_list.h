#pragma once
// The ordered list of the live instances of one type, with a walk that tolerates removal and
// appending while it runs:
// - the walk fixes each element's successor before calling the visitor;
// - an element removed before the walk reaches it is skipped; a removed successor is replaced by
//   the element that followed it at the moment of its removal;
// - an element appended during the walk is visited, unless the fixed successor was already the end;
// - emptying the list ends the walk after the current element.
// Removed instances stay valid and readable until ReleaseRemoved(), which the frame loop calls
// once per frame when no walk is running.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/instance_pool.h"

// Base of every listed type: ties an instance to its node so removal by identity costs O(1), and
// takes its storage from the instance pool (a type deleted through a base has a virtual destructor,
// so the size given back is always the instance's own).
struct Listed {
    void* list_node_ = nullptr;
    static void* operator new(size_t size) { return instance_pool::Take(size); }
    static void operator delete(void* block, size_t size) { instance_pool::Give(block, size); }
};

template <class T>
class InstanceList {
    struct Node {
        std::unique_ptr<T> item;
        Node* prev = nullptr;
        Node* next = nullptr;   // frozen at removal: the walk follows it past removed nodes
        bool removed = false;
        const InstanceList* owner = nullptr;
        uint64_t serial = 0;    // added() just after this one was added
        static void* operator new(size_t size) { return instance_pool::Take(size); }
        static void operator delete(void* block, size_t size) { instance_pool::Give(block, size); }
    };

public:
    InstanceList() = default;
    InstanceList(const InstanceList&) = delete;
    InstanceList& operator=(const InstanceList&) = delete;
    ~InstanceList() {
        for (Node* n = head_; n;) { Node* next = n->next; delete n; n = next; }
    }

    // Appends `item` at the end and returns it.
    T* add(std::unique_ptr<T> item) {
        Node* n = new Node;
        n->item = std::move(item);
        n->owner = this;
        n->serial = added_ + 1;
        n->item->list_node_ = n;
        n->prev = tail_;
        if (tail_) tail_->next = n; else head_ = n;
        tail_ = n;
        ++count_;
        ++added_;
        return n->item.get();
    }

    // Removes `item` by identity; an instance that is not in this list is left alone.
    void remove(const T* item) {
        if (!item) return;
        Node* n = static_cast<Node*>(item->list_node_);
        if (!n || n->owner != this || n->removed) return;
        unlink(n);
    }

    int count() const { return count_; }
    // How many instances were ever added: a change says the list has new members.
    uint64_t added() const { return added_; }
    // True while `item` is a member: added and not removed since (released ones must not be asked).
    bool contains(const T* item) const {
        const Node* n = static_cast<const Node*>(item->list_node_);
        return n && n->owner == this && !n->removed;
    }
    bool empty() const { return count_ == 0; }

    void clear() {
        while (head_) unlink(head_);
    }

    // Calls f(T&) on each element under the walk rules above.
    template <class F>
    void walk(F&& f) {
        ++walking_;
        Node* cur = head_;
        while (cur) {
            Node* next = cur->next;
            f(*cur->item);
            while (next && next->removed) next = next->next;
            cur = next;
        }
        --walking_;
    }

    // Calls f(T&) on the members added after added() was `since`, in list order. They are the
    // list's tail, so this costs in proportion to them alone. Not for use while f changes the list.
    template <class F>
    void each_added_after(uint64_t since, F&& f) {
        Node* first = nullptr;
        for (Node* n = tail_; n && n->serial > since; n = n->prev) first = n;
        for (Node* n = first; n; n = n->next) f(*n->item);
    }

    // Frees the removed instances and their nodes, into the instance pool: later additions reuse
    // them. Does nothing while a walk is running.
    void ReleaseRemoved() {
        if (walking_) return;
        graveyard_.clear();
    }

    size_t removed_pending() const { return graveyard_.size(); }

private:
    void unlink(Node* n) {
        if (n->prev) n->prev->next = n->next; else head_ = n->next;
        if (n->next) n->next->prev = n->prev; else tail_ = n->prev;
        n->removed = true;   // n->next stays as it was
        --count_;
        graveyard_.emplace_back(n);
    }

    struct NodeDeleter {
        void operator()(Node* n) const { delete n; }
    };

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int count_ = 0;
    uint64_t added_ = 0;
    int walking_ = 0;
    std::vector<std::unique_ptr<Node, NodeDeleter>> graveyard_;
};
