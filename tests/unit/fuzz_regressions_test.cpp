// The kept inputs of every fuzz target, replayed: its seeds, and the inputs that once crashed it or broke
// one of its checks (fuzz/regressions/<name>/), so that a fault the fuzzer found stays mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_entries.h"

namespace {

using lumivane::testing::FuzzEntry;
using lumivane::testing::kFuzzEntries;

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(folder)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzTarget : public ::testing::TestWithParam<FuzzEntry> {
 protected:
  std::filesystem::path Folder(const char* kind) const {
    return std::filesystem::path(LUMIVANE_FUZZ_DIR) / kind / std::string(GetParam().name);
  }
};

TEST_P(FuzzTarget, HasSeeds) { EXPECT_FALSE(FilesIn(Folder("seeds")).empty()) << Folder("seeds"); }

TEST_P(FuzzTarget, SeedsAndRegressionInputsRunCleanly) {
  for (const char* kind : {"seeds", "regressions"}) {
    for (const auto& file : FilesIn(Folder(kind))) {
      SCOPED_TRACE(file.string());
      const std::vector<std::uint8_t> input = Bytes(file);
      EXPECT_EQ(GetParam().run(input.data(), input.size()), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(KeptInputs, FuzzTarget, ::testing::ValuesIn(kFuzzEntries),
                         [](const ::testing::TestParamInfo<FuzzEntry>& target) {
                           return std::string(target.param.name);
                         });

}  // namespace
