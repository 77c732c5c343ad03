// Saving the prepared SerialImage as a .wd file: its scrambled bytes, without the CRC.
#include "app/Unit1.h"
#include "platform/atomic_file.h"

namespace lumivane {

namespace {
constexpr const char* kSaveFilter = "korvelan*.wd|*.wd";
constexpr const char* kSaveDefaultExt = "wd";
constexpr const char* kSaveDefaultName = "LUMIVANE V1.0.0";
}  // namespace

void TForm1::SavePatchClick() {
  const firmware::FirmwareImage& image = Serial.SerialImage;
  if (image.length <= 0) {
    Message->Add(Tr("请打开文件"));
    return;
  }
  SaveDialog1->Filter = kSaveFilter;
  SaveDialog1->DefaultExt = kSaveDefaultExt;
  SaveDialog1->FileName = kSaveDefaultName;
  if (!SaveDialog1->Execute()) return;
  // A failure shows the system's reason in the standard error box; the old file stays whole.
  platform::WriteFileAtomically(
      SaveDialog1->FileName,
      std::span<const std::uint8_t>(image.bytes).first(static_cast<std::size_t>(image.length)));
}

}  // namespace lumivane
