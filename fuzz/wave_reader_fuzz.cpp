// The wave reader on the input as a .wav file. What it accepts lies inside
// the input in whole sample frames; the clean file made for the browser reads
// back to the same format and samples, whole, and is made again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/media/wav.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto wave = kaltis::read_wave(input);
    const auto playable = kaltis::playable_wave(input);
    require(wave.ok() == playable.ok());
    if (!wave) return 0;
    const kaltis::WaveFormat& format = wave->format;
    require(format.block_align >= 1 && format.block_align == format.channels * (format.bits_per_sample / 8));
    require(wave->data_offset <= size && wave->data_size <= size - wave->data_offset);
    require(wave->data_size % format.block_align == 0);

    const auto again = kaltis::read_wave(*playable);
    require(again.ok() && again->format == format && !again->truncated);
    require(again->data_offset == 44 && again->data_size == wave->data_size);
    require(playable->substr(44) == input.substr(wave->data_offset, wave->data_size));
    const auto twice = kaltis::playable_wave(*playable);
    require(twice.ok() && *twice == *playable);
    return 0;
}
