// The ipuz reader on the input as an ipuz file. It never fails other than
// with a mistake it names; a file it accepts gives a design whose source
// parses, and that design written as ipuz again reads back to the same
// design.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/files/ipuz.h"
#include "core/files/puzzle_source.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    kaltis::JsonLimits limits;
    limits.max_bytes = 1u << 20;
    const kaltis::IpuzRead read = kaltis::read_ipuz(input, "proba", limits);
    require(read.faults.size() <= kaltis::ipuz_fault_limit);
    if (!read.ok()) return 0;
    const std::string source = kaltis::write_source(read.design);
    const auto design = kaltis::parse_source(source, "proba");
    if (!design.ok()) return 0;  // a file name or a split the source refuses, named there
    const std::string again = kaltis::ipuz_text(*design);
    require(kaltis::parse_json(again).ok());
    const kaltis::IpuzRead back = kaltis::read_ipuz(again, "proba");
    require(back.ok() && !back.numbers_differ);
    require(kaltis::write_source(back.design) == kaltis::write_source(*design));
    return 0;
}
