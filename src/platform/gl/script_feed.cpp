/*
 * Turns each script event into at most one FeedInput call; only the three key events pass `key`
 * on, while focus loss, a click and a close request ignore it.
 */
#include "platform/gl/script_feed.h"

#include "platform/gl/gl_display.h"

void ScriptInputFeed::Feed(ScriptEvent::Kind kind, int key) {
    switch (kind) {
        case ScriptEvent::kDown: FeedInput(InputKind::KeyDown, key); break;
        case ScriptEvent::kUp: FeedInput(InputKind::KeyUp, key); break;
        case ScriptEvent::kRepeat: FeedInput(InputKind::KeyRepeat, key); break;
        case ScriptEvent::kUnfocus: FeedInput(InputKind::FocusLost); break;
        case ScriptEvent::kClick: FeedInput(InputKind::Click); break;
        case ScriptEvent::kClose: FeedInput(InputKind::Close); break;
        case ScriptEvent::kPress: break;   // the player gives presses as a down and an up
    }
}
