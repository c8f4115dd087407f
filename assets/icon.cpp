/*
 * Looks a window icon up by pixel size in the built-in PNG table and decodes it afresh on each
 * call, keeping no state.
 */
#include "assets/icon.h"

#include "assets/icon_files.h"
#include "platform/image.h"

std::vector<int> WindowIconSizes() {
    std::vector<int> sizes;
    for (int i = 0; i < kIconPngCount; ++i) sizes.push_back(kIconPngs[i].size);
    return sizes;
}

bool WindowIcon(int size, std::vector<uint8_t>& rgba) {
    rgba.clear();
    for (int i = 0; i < kIconPngCount; ++i) {
        if (kIconPngs[i].size != size) continue;
        ImageRef img = DecodePng(kIconPngs[i].data, kIconPngs[i].bytes);
        // A picture whose decoded dimensions differ from its table entry is refused, with `rgba`
        // still empty.
        if (!img || img->width != size || img->height != size) return false;
        rgba = std::move(img->rgba);
        return true;
    }
    return false;
}
