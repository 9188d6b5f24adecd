// Fuzzes selkhar-tool's block map text form: any bytes dump to text that
// builds back to the same bytes, and any text that builds dumps and builds
// again to the same bytes.
#include <cstddef>
#include <cstdint>

// The tool's own sources, compiled into the fuzzer.
#include "tools/tool/bd1_build.cpp"
#include "tools/tool/bd1_dump.cpp"
#include "tools/tool/tool_output.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string text, error;
  if (BlockBytesToText(bytes, "fuzz", text, error)) {
    std::vector<uint8_t> back;
    if (!BlockTextToBytes(text, back, error) || back != bytes) __builtin_trap();
  }

  std::string source(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> built;
  if (BlockTextToBytes(source, built, error)) {
    std::string again;
    if (!BlockBytesToText(built, "fuzz", again, error)) __builtin_trap();
    std::vector<uint8_t> rebuilt;
    if (!BlockTextToBytes(again, rebuilt, error) || rebuilt != built) __builtin_trap();
  }
  return 0;
}
