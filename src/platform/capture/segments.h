#pragma once
// The video in fixed stretches of presents, each encoded by an ffmpeg of its own into a closed
// piece that starts with a key frame, then joined as they are: the bytes are the same whichever
// process encoded which piece, and however many did.
#include <memory>
#include <string>
#include <vector>

#include "platform/capture/png_queue.h"
#include "platform/capture/video_pipe.h"

// Presents in a piece: five seconds of video (the attract run's 11,500 presents make 39 pieces),
// enough pieces for the workers of a long capture, few enough that starting an ffmpeg for each
// costs little.
constexpr long kSegmentPresents = 300;
// The piece of present n (the first present is 1).
inline long SegmentOf(long n, long length) { return (n - 1) / length; }
// Piece s of the video whose pieces are in `folder` (a folder of the capture's own).
std::string SegmentName(const std::string& folder, long s);

class SegmentWriter {
public:
    SegmentWriter(std::string folder, long length) : folder_(std::move(folder)), length_(length) {}
    ~SegmentWriter() { Abandon(); }

    // Present n's frame: its piece's ffmpeg is started with the piece's first frame given here.
    // False when ffmpeg cannot start or stopped taking frames.
    bool Add(long n, FramePixels rgba);
    // Every piece started is finished: true when all are complete.
    bool Finish();
    // Stops the ffmpegs and removes the pieces made.
    void Abandon();

private:
    bool EndPiece();

    std::string folder_;
    long length_;
    long piece_ = -1;                                 // the piece `current_` encodes
    std::unique_ptr<VideoPipe> current_;
    std::vector<std::string> made_;
};

// Writes ffmpeg's list of the pieces 0 .. count - 1 into `folder` and joins them with the encoded
// `sound` into `out`. False when either fails.
bool JoinSegments(const std::string& folder, long count, const std::string& sound, const std::string& out);
// Removes the folder and everything in it: the pieces, the list, and a piece that the ffmpeg of a
// worker killed outright finished only now.
void RemoveSegments(const std::string& folder);
