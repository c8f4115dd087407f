#pragma once
// Which presents the capture tool saves as pictures: "all", "none", or a comma-separated list of
// numbers and inclusive ranges, e.g. "0-600" or "1,100,5000" or "10-20,300".
#include <string>
#include <utility>
#include <vector>

class FrameSet {
public:
    bool Parse(const std::string& spec, std::string& error);
    bool Contains(long frame) const;
    bool Empty() const { return !all_ && ranges_.empty(); }

private:
    bool all_ = false;
    std::vector<std::pair<long, long>> ranges_;
};
