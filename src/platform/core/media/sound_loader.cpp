// Sound decoding: Ogg Vorbis through vorbisfile and 16-bit PCM RIFF WAVE, completely into memory.
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assets/store.h"
#include "platform/sound.h"

namespace {

// Ten minutes of 48 kHz stereo; anything claiming more is refused rather than allocated.
constexpr int64_t kMaxFrames = 48000LL * 600;

size_t OggRead(void* out, size_t size, size_t count, void* source) {
    if (size == 0) return 0;
    return static_cast<Stream*>(source)->Read(out, size * count) / size;
}
int OggSeek(void* source, ogg_int64_t offset, int whence) {
    return static_cast<Stream*>(source)->Seek(offset, whence) ? 0 : -1;
}
long OggTell(void* source) { return (long)static_cast<Stream*>(source)->Tell(); }

// vorbisfile skips damaged pages and stops quietly at a cut-off end; a sound must be whole, so
// every byte has to belong to an intact page and the last page must close the stream.
bool WholeOggStream(const uint8_t* data, size_t size) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    bool ok = size > 0;
    if (ok) {
        char* buf = ogg_sync_buffer(&sync, (long)size);
        std::memcpy(buf, data, size);
        ogg_sync_wrote(&sync, (long)size);
    }
    size_t used = 0;
    int eos = 0;
    ogg_page page;
    while (ok && used < size) {
        long n = ogg_sync_pageseek(&sync, &page);
        if (n <= 0) { ok = false; break; }   // damaged bytes, or a page cut short
        used += (size_t)n;
        eos = ogg_page_eos(&page);
    }
    ogg_sync_clear(&sync);
    return ok && eos;
}

// A decoded sample as a 16-bit level: the nearest, halves to the even one, clipped. That is what
// vorbisfile's own conversion does with SSE2 (x86-64, and 32-bit x86 built for SSE2); elsewhere it
// rounds halves up (ARM, the page), which a sample lying exactly half-way between two levels meets.
int16_t SampleLevel(float sample) {
    double v = sample * 32768.f;   // exact: a power of two
    if (!(v > -32768.5)) return -32768;   // NaN too, as SSE2's conversion and the clip make it
    if (v >= 32767.5) return 32767;
    return (int16_t)std::nearbyint(v);    // the default rounding: to nearest, ties to even
}

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t Le16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

}  // namespace

SoundRef DecodeOgg(const uint8_t* data, size_t size, bool loop) {
    if (size > INT32_MAX || !WholeOggStream(data, size)) return nullptr;
    Stream in(data, (int32_t)size);
    OggVorbis_File vf;
    ov_callbacks cb = {OggRead, OggSeek, nullptr, OggTell};
    if (ov_open_callbacks(&in, &vf, nullptr, 0, cb) != 0) return nullptr;

    SoundRef snd;
    vorbis_info* vi = ov_info(&vf, -1);
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (ov_streams(&vf) == 1 && vi && (vi->channels == 1 || vi->channels == 2) && vi->rate > 0 &&
        total > 0 && total <= kMaxFrames) {
        auto s = std::make_shared<Sound>();
        s->rate = (int)vi->rate;
        s->channels = vi->channels;
        s->loop = loop;
        s->samples.resize((size_t)total * vi->channels);
        size_t want = s->samples.size(), got = 0;
        const int channels = vi->channels;
        bool ok = true;
        int section = 0;
        while (got < want) {
            float** pcm = nullptr;
            long n = ov_read_float(&vf, &pcm, (int)std::min<size_t>((want - got) / channels, 16384), &section);
            if (n == 0) break;
            if (n < 0) { ok = false; break; }   // a hole or damaged packet
            if ((size_t)n * channels > want - got) { ok = false; break; }
            for (long i = 0; i < n; i++)
                for (int c = 0; c < channels; c++) s->samples[got++] = SampleLevel(pcm[c][i]);
        }
        // The decoded length must be exactly the stream's own count.
        float** extra = nullptr;
        if (ok && got == want && ov_read_float(&vf, &extra, 1, &section) == 0) snd = s;
    }
    ov_clear(&vf);
    return snd;
}

SoundRef DecodeWav(const uint8_t* data, size_t size, bool loop) {
    if (size < 12 || size > INT32_MAX || std::memcmp(data, "RIFF", 4) || std::memcmp(data + 8, "WAVE", 4))
        return nullptr;
    uint64_t end = 8 + (uint64_t)Le32(data + 4);
    if (end > size) return nullptr;   // cut short

    const uint8_t* fmt = nullptr;
    const uint8_t* pcm = nullptr;
    uint32_t pcm_bytes = 0;
    for (uint64_t pos = 12; pos + 8 <= end;) {
        uint32_t len = Le32(data + pos + 4);
        if (len > end - pos - 8) return nullptr;
        const uint8_t* body = data + pos + 8;
        if (!std::memcmp(data + pos, "fmt ", 4) && !fmt) {
            if (len < 16) return nullptr;
            fmt = body;
        } else if (!std::memcmp(data + pos, "data", 4) && !pcm) {
            if (!fmt) return nullptr;   // samples before their format
            pcm = body;
            pcm_bytes = len;
        }
        pos += 8 + (uint64_t)len + (len & 1);   // chunks are padded to even sizes
    }
    if (!fmt || !pcm) return nullptr;
    uint16_t tag = Le16(fmt), channels = Le16(fmt + 2), align = Le16(fmt + 12), bits = Le16(fmt + 14);
    uint32_t rate = Le32(fmt + 4);
    if (tag != 1 || bits != 16 || (channels != 1 && channels != 2) || align != channels * 2 || rate == 0 ||
        rate > 1000000 || pcm_bytes == 0 || pcm_bytes % align != 0)
        return nullptr;

    auto s = std::make_shared<Sound>();
    s->rate = (int)rate;
    s->channels = channels;
    s->loop = loop;
    s->samples.resize(pcm_bytes / 2);
    for (size_t i = 0; i < s->samples.size(); ++i) s->samples[i] = (int16_t)Le16(pcm + 2 * i);
    return s;
}

SoundRef LoadSound(const std::string& name, bool loop) {
    std::unique_ptr<Stream> in = OpenFile(name);
    if (!in || in->Size() < 12) return nullptr;
    const uint8_t* d = in->Data();
    size_t n = (size_t)in->Size();
    if (!std::memcmp(d, "OggS", 4)) return DecodeOgg(d, n, loop);
    if (!std::memcmp(d, "RIFF", 4) && !std::memcmp(d + 8, "WAVE", 4)) return DecodeWav(d, n, loop);
    return nullptr;
}
