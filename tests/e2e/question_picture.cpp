// Writes the program's own question box as it draws it (question_box.h), for the text given, as a
// binary PPM on standard output: the end-to-end tests compare a screenshot of the shown box with it.
#include <cstdio>
#include <vector>

#include "platform/desktop/question_box.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: question_picture TEXT > box.ppm\n");
        return 2;
    }
    QuestionBox box(argv[1]);
    std::vector<uint8_t> rgba;
    box.Draw(rgba);
    std::printf("P6\n%d %d\n255\n", box.width(), box.height());
    for (size_t i = 0; i < rgba.size(); i += 4) std::fwrite(&rgba[i], 1, 3, stdout);
    return 0;
}
