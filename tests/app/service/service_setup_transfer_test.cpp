// The service window's set-up write with the sensitivity calibration, and
// the set-up files of the menu Datei, against the simulated device.
#include <filesystem>
#include <fstream>

#include "tests/app/service/service_fixture.h"

#ifndef GOLDEN_DIR
#error GOLDEN_DIR must name the folder of the set-up files
#endif

namespace {

// The question every write asks before it overwrites calibration data. A test queues IDYES for it
// and compares BoxTexts() against this exact text.
const char* const kOverwrite =
    "ACHTUNG!\nVorhandene Kalibrierdaten werden überschrieben!\n\nMöchten Sie fortsetzen?";
// The question asked after a set-up file is opened. IDYES writes the file at once through the
// write button's checks; IDNO only loads it into the window.
const char* const kWriteDirectly = "Sollen die Setupdaten direkt ins Gerät geschrieben werden?";
// The refusal shown when the set-up's ADM "setup" field is 0. It takes a single IDOK and ends the
// write before the overwrite question.
const char* const kReadOnly = "Setup ist schreibgeschützt! -> Abbruch!";

class SetupTransfer : public ServiceTest {
 protected:
  // Each test starts from a writable set-up (ADM "setup" 1), and the values sit in the device
  // before any Connect reads them. A test that needs another value, as at the write-protect test,
  // puts it afterwards but still before Connect.
  void SetUp() override {
    ServiceTest::SetUp();
    PutDeviceSetup(SetupSection::ADM, "setup", {1});
    PutDeviceSetup(SetupSection::WKG0, "mk", {2});
    PutDeviceSetup(SetupSection::ADC, "mode", {1});
  }

  // The channel fields as a technician fills them.
  void TypeChannels(const char* signal1, const char* signal2) {
    // Channel 1 gets nominal value 30 with 5 digits, which the first write test expects as zs 3
    // and sk 30000. A signal may use a decimal comma ("1,5"), and an empty signal makes the write
    // refuse.
    window().Edit1->SetText("30");
    window().ComboBox3->SetText("5");
    window().Edit2->SetText(signal1);
    window().Edit3->SetText("1000");
    window().ComboBox7->SetText("4");
    window().Edit4->SetText(signal2);
  }

  // Finds only writes that begin exactly at `address`; a block that starts earlier and covers it
  // is not found, which is what Written is for.
  std::vector<BlockWrite> WritesTo(int address) const {
    std::vector<BlockWrite> found;
    for (const BlockWrite& w : BlockWrites())
      if (w.address == address) found.push_back(w);
    return found;
  }

  // A copy of the known set-up file (two channels, writable) in the test's
  // folder, for the device at bus address 1.
  std::string KnownSetupFile(bool writable = true) {
    // If the golden file is missing, `text` stays empty, find returns npos, and replace throws
    // std::out_of_range, so the test fails at once.
    std::ifstream in(std::string(GOLDEN_DIR) + "/known_setup.dis", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 13 is the length of "\nrs485_adr=17", so the whole entry is swapped and the file addresses
    // the simulated device at bus address 1.
    text.replace(text.find("\nrs485_adr=17"), 13, "\nrs485_adr=1");
    // 8 is the length of "\nsetup=1"; with 0 the file's set-up is write-protected and draws
    // kReadOnly.
    if (!writable) text.replace(text.find("\nsetup=1"), 8, "\nsetup=0");
    const std::string path = (dir_ / "known.dis").string();
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The bytes at `address` as the block writes left them; an empty list when
  // some of them were not written.
  std::vector<uint8_t> Written(int address, size_t count) const {
    std::vector<uint8_t> bytes(count);
    std::vector<bool> seen(count, false);
    // Writes are walked in the order they were sent, so where blocks overlap the later one wins.
    // Example: for address 100 and count 4, a write at 98 with 4 bytes fills i 0 and 1 from its
    // bytes 2 and 3.
    for (const BlockWrite& w : BlockWrites())
      for (size_t i = 0; i < count; ++i)
        if (const int at = address + static_cast<int>(i) - w.address;
            at >= 0 && at < static_cast<int>(w.bytes.size())) {
          bytes[i] = w.bytes[static_cast<size_t>(at)];
          seen[i] = true;
        }
    // A gap gives an empty list rather than zero bytes, so a comparison with expected bytes fails
    // instead of matching zeros.
    return std::find(seen.begin(), seen.end(), false) == seen.end() ? bytes : std::vector<uint8_t>{};
  }

  uint8_t DeviceByte(int address) const { return sim_.Model(1).memory[static_cast<size_t>(address)]; }
  int32_t DeviceInt32(int address) const {
    const auto& m = sim_.Model(1).memory;
    const auto a = static_cast<size_t>(address);
    // Big-endian, matching Be32. Example: bytes 00 16 E3 60 give 0x0016E360 = 1500000, and the
    // cast makes Be32(-2000000) read back as negative.
    return static_cast<int32_t>(uint32_t{m[a]} << 24 | uint32_t{m[a + 1]} << 16 | uint32_t{m[a + 2]} << 8 | m[a + 3]);
  }
};

TEST_F(SetupTransfer, WritingAfterTypingAnInputSignalWritesThePointsTheSetupAndRestarts) {
  Connect();
  TypeChannels("1,5", "-2");
  // Clearing the log drops the connect's traffic, so BlockWrites() and ReceivedCommands() hold
  // only what the write sent.
  sim_.Log().Clear();
  dialogs_.Answer(IDYES);
  window().Button4->Click();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kOverwrite});
  // The write reformats both signals with a decimal point and five decimals.
  EXPECT_EQ(window().Edit2->Text(), "1.50000");
  EXPECT_EQ(window().Edit4->Text(), "-2.00000");

  // The point blocks of both channels first: 0 and 1.5 mV/V against 0 and 100 %.
  const std::vector<BlockWrite> writes = BlockWrites();
  ASSERT_GE(writes.size(), 2u);
  EXPECT_EQ(writes[0].address, SETUP_BASE_1 + 0x40);
  EXPECT_EQ(writes[1].address, SETUP_BASE_1 + 0x90);
  // The signal is stored as mV/V times 1000000 (1.5 gives 1500000, -2 gives -2000000) at offset 4,
  // 100.0f at offset 36, and zeros elsewhere.
  std::vector<uint8_t> points1(64, 0);
  const std::vector<uint8_t> code1 = Be32(1500000), hundred = BeFloat(100.0f);
  std::copy(code1.begin(), code1.end(), points1.begin() + 4);
  std::copy(hundred.begin(), hundred.end(), points1.begin() + 36);
  EXPECT_EQ(writes[0].bytes, points1);
  ASSERT_EQ(writes[1].bytes.size(), 64u);
  EXPECT_EQ(std::vector<uint8_t>(writes[1].bytes.begin() + 4, writes[1].bytes.begin() + 8), Be32(-2000000));

  // Then every section, with the calibration marks and the channel fields.
  for (SetupSection s : {SetupSection::LPC, SetupSection::ADC, SetupSection::WKG0, SetupSection::WKG1,
                         SetupSection::WKS, SetupSection::CHN0, SetupSection::CHN1, SetupSection::EXB,
                         SetupSection::MSC})
    EXPECT_FALSE(WritesTo(SETUP_BASE_1 + Info(s).copy_offset).empty()) << Info(s).name;
  // ADC + 20 is SETUP_BASE_1 + 0x44, the second point of channel 1's point block at + 0x40, so the
  // section write carries the same 1500000.
  const int adc = SETUP_BASE_1 + 0x30;
  EXPECT_EQ(DeviceInt32(adc + 20), 1500000);
  EXPECT_EQ(DeviceByte(adc + 169), 1);
  EXPECT_EQ(DeviceByte(adc + 170), 2);
  EXPECT_EQ(DeviceByte(adc + 201), 1);
  EXPECT_EQ(DeviceByte(adc + 202), 2);
  const int chn0 = SETUP_BASE_1 + 0x1C4;
  EXPECT_EQ(DeviceByte(chn0 + FieldOf(SetupSection::CHN0, "ch_b[0][0]_zs").offset), 3);
  EXPECT_EQ(DeviceInt32(chn0 + FieldOf(SetupSection::CHN0, "ch_b[0][0]_sk").offset), 30000);
  EXPECT_EQ(WritesTo(SETUP_BASE_1 + 0x1FA), (std::vector<BlockWrite>{{SETUP_BASE_1 + 0x1FA, {1}}}));
  EXPECT_EQ(WritesTo(SETUP_BASE_1 + 0x24A), (std::vector<BlockWrite>{{SETUP_BASE_1 + 0x24A, {1}}}));
  // The last write goes before the soft reset, and the window is connected again.
  const std::vector<int> commands = ReceivedCommands();
  const auto reset = std::find(commands.begin(), commands.end(), CMD_RESET);
  ASSERT_NE(reset, commands.end());
  // No block write may follow the reset; anything sent after it could be lost to the restart.
  EXPECT_EQ(std::find(reset, commands.end(), CMD_BLOCK_WRITE), commands.end());
  EXPECT_EQ(CountOf(CMD_RESET, {1}), 1u);
  EXPECT_EQ(ServiceConnected, 1);
  EXPECT_EQ(SetupModified, 0);
  EXPECT_EQ(SetupWriteRunning, 0);
}

TEST_F(SetupTransfer, PassingThroughTheNominalValueFieldsWritesTheDigitsAsRead) {
  // Nominal value 50 with 6 digits (digit step 1) on both channels.
  for (SetupSection chn : {SetupSection::CHN0, SetupSection::CHN1}) {
    PutDeviceSetup(chn, "ch_b[0][0]_zs", {0});
    PutDeviceSetup(chn, "ch_b[0][0]_sk", Be32(500000));
    PutDeviceSetup(chn, "five_decimals", {0xFF});
    PutDeviceSetup(chn, "chn_mode_val", BeFloat(2.0f));
  }
  Connect();
  ASSERT_EQ(window().Edit1->Text(), "50");
  ASSERT_EQ(window().ComboBox3->Text(), "6");
  ASSERT_EQ(window().Edit3->Text(), "50");
  ASSERT_EQ(window().ComboBox7->Text(), "6");
  // Leaving the nominal fields without changing them must not alter the digit count or mark the
  // set-up modified. The write must then reproduce zs 0 and sk 500000 exactly as read.
  window().Edit1Exit(nullptr);
  window().Edit3Exit(nullptr);
  EXPECT_EQ(window().ComboBox3->Text(), "6");
  EXPECT_EQ(window().ComboBox7->Text(), "6");
  EXPECT_EQ(SetupModified, 0);

  sim_.Log().Clear();
  dialogs_.Answer(IDYES);
  window().Button4->Click();
  for (SetupSection chn : {SetupSection::CHN0, SetupSection::CHN1}) {
    const int base = SETUP_BASE_1 + Info(chn).copy_offset;
    // Written is used because these fields lie inside a section block that starts elsewhere, so
    // WritesTo would not find them.
    EXPECT_EQ(Written(base + FieldOf(chn, "ch_b[0][0]_zs").offset, 1), std::vector<uint8_t>{0}) << Info(chn).name;
    EXPECT_EQ(Written(base + FieldOf(chn, "ch_b[0][0]_sk").offset, 4), Be32(500000)) << Info(chn).name;
  }
  EXPECT_EQ(ServiceConnected, 1);
}

TEST_F(SetupTransfer, AWriteProtectedSetupIsRefusedAndNothingIsWritten) {
  // This overrides the writable value that SetUp put in, so the read set-up is write-protected.
  PutDeviceSetup(SetupSection::ADM, "setup", {0});
  Connect();
  TypeChannels("1,5", "2");
  sim_.Log().Clear();
  dialogs_.Answer(IDOK);
  window().Button4->Click();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kReadOnly});
  EXPECT_TRUE(BlockWrites().empty());
  // The refusal comes before any traffic: no point block, no section, and no reset; the window
  // stays connected and polling.
  EXPECT_EQ(CountOf(CMD_RESET), 0u);
  EXPECT_EQ(ServiceConnected, 1);
  EXPECT_EQ(PollingActive, 1);
}

TEST_F(SetupTransfer, ARefusalOnChannelTwoWritesNothingOnChannelOne) {
  Connect();
  TypeChannels("1,5", "");
  const int32_t pointBefore = GetInt32(SectionBytes(link().SetupImage, SetupSection::ADC), 20);
  sim_.Log().Clear();
  dialogs_.Answer(IDYES);
  // IDYES answers kOverwrite and IDOK answers the refusal for channel 2's empty signal.
  dialogs_.Answer(IDOK);
  window().Button4->Click();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            kOverwrite, "Kein Wert für Eingangssignal bei Nennkraft eingegeben! -> Abbruch!"}));
  // Both channels are checked before anything is written, so channel 1's point block is not sent
  // either, and the image keeps its old point.
  EXPECT_TRUE(WritesTo(SETUP_BASE_1 + 0x40).empty());
  EXPECT_TRUE(WritesTo(SETUP_BASE_1 + 0x90).empty());
  EXPECT_EQ(GetInt32(SectionBytes(link().SetupImage, SetupSection::ADC), 20), pointBefore);
}

TEST_F(SetupTransfer, ALoadCalibratedChannelAsksWhetherToKeepItsZeroPoint) {
  PutDeviceSetup(SetupSection::CHN0, "chn_calib_mode", {2});
  // ADC offset 16 is SETUP_BASE_1 + 0x40, the first point of channel 1, so 4321 is the zero that
  // the second IDYES keeps, while the second point becomes 2000000 for "2".
  PutDeviceSetup(SetupSection::ADC, 16, Be32(4321));
  Connect();
  TypeChannels("2", "2");
  dialogs_.Answer(IDYES);
  dialogs_.Answer(IDYES);
  window().Button4->Click();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kOverwrite, "Werte für alten Nullpunkt beibehalten?"}));
  EXPECT_EQ(DeviceInt32(SETUP_BASE_1 + 0x40), 4321);
  EXPECT_EQ(DeviceInt32(SETUP_BASE_1 + 0x44), 2000000);
}

TEST_F(SetupTransfer, WithoutASetupTheWriteAsksForARead) {
  dialogs_.Answer(IDOK);
  // There is no Connect and so no set-up image. The handler refuses with a request to read and
  // sends nothing at all.
  window().Button4Click(nullptr);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Bitte Setup von Gerät lesen!"});
  EXPECT_TRUE(Received().empty());
}

TEST_F(SetupTransfer, OpeningAFileChangesNothingInTheDeviceBeforeTheQuestion) {
  // A one-channel device; the file holds two channels.
  OneChannelDevice();
  Connect();
  ASSERT_FALSE(window().CheckBox1->Checked());
  sim_.Log().Clear();
  dialogs_.ChooseFile(KnownSetupFile());
  dialogs_.Answer(IDNO);
  window().ffnen1Click(nullptr);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kWriteDirectly});
  // The window takes the file's channels rather than the device's one, and IDNO keeps it from
  // being written.
  EXPECT_TRUE(window().CheckBox1->Checked());
  EXPECT_TRUE(BlockWrites().empty());
  EXPECT_EQ(CountOf(CMD_RESET), 0u);
  EXPECT_EQ(window().SetupFromFile, 1);
  // The program end offers to store what the file brought.
  EXPECT_EQ(SetupModified, 1);

  // The next write keeps the file's calibration: no point blocks.
  dialogs_.Answer(IDYES);
  window().Button4->Click();
  // A write after a file skips the point blocks but still writes the ADC section at + 0x30, then
  // clears SetupFromFile.
  EXPECT_TRUE(WritesTo(SETUP_BASE_1 + 0x40).empty());
  EXPECT_FALSE(WritesTo(SETUP_BASE_1 + 0x30).empty());
  EXPECT_EQ(window().SetupFromFile, 0);
  EXPECT_EQ(CountOf(CMD_RESET, {1}), 1u);
}

TEST_F(SetupTransfer, WritingAFileDirectlyPassesTheWriteButtonsChecks) {
  Connect();
  sim_.Log().Clear();
  dialogs_.ChooseFile(KnownSetupFile(false));
  dialogs_.Answer(IDYES);
  dialogs_.Answer(IDOK);
  window().ffnen1Click(nullptr);
  // The file's write-protect flag is checked as the write button checks it, before the overwrite
  // question.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWriteDirectly, kReadOnly}));
  EXPECT_TRUE(BlockWrites().empty());
  EXPECT_EQ(CountOf(CMD_RESET), 0u);

  dialogs_.ChooseFile(KnownSetupFile(true));
  dialogs_.Answer(IDYES);
  dialogs_.Answer(IDYES);
  window().ffnen1Click(nullptr);
  EXPECT_EQ(BoxTexts().back(), kOverwrite);
  EXPECT_FALSE(WritesTo(SETUP_BASE_1 + Info(SetupSection::WKG0).copy_offset).empty());
  EXPECT_EQ(DeviceByte(SETUP_BASE_1 + 0x124), 2);  // the file's two channels
  EXPECT_EQ(CountOf(CMD_RESET, {1}), 1u);
  EXPECT_EQ(ServiceConnected, 1);
}

TEST_F(SetupTransfer, SavingNeedsASetupAndTakesEverySectionOfTheImage) {
  dialogs_.Answer(IDOK);
  // Without a set-up, saving refuses with an error icon before any file dialog is opened.
  window().Speichern1Click(nullptr);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Bitte Setup von Gerät lesen!"});
  EXPECT_EQ(dialogs_.Boxes()[0].request.icon, BoxIcon::Error);
  EXPECT_TRUE(dialogs_.FileDialogs().empty());

  Connect();
  // A value that only the image holds: the editor's controls show the device's.
  SectionBytes(link().SetupImage, SetupSection::MSC)[2] = 42;
  const std::string path = (dir_ / "saved.dis").string();
  dialogs_.ChooseFile(path);
  window().Speichern1Click(nullptr);
  const std::string text = FileText(path);
  const size_t msc = text.find("[MSC]");
  ASSERT_NE(msc, std::string::npos);
  EXPECT_EQ(text.find("ext_disp_adr=42", msc), text.find("ext_disp_adr=", msc));
}

}  // namespace
