// The traffic trace: the traffic monitor's boxes and "rs232_log.txt".
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/link/telegram.h"
#include "tests/app/link/link_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

// Runs each test in its own temporary folder and makes it the working directory, so the
// "rs232_log.txt" that the link opens lands there and is deleted with the folder.
class TraceTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing one trace file.
    dir_ = std::filesystem::temp_directory_path() / ("link_trace_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // The old working directory comes back before the folder is removed, so the process never
    // stands in a deleted directory.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    LinkTest::TearDown();
  }
  std::string LogText() const {
    // Binary mode returns the bytes exactly as written, line feeds included.
    std::ifstream in(dir_ / "rs232_log.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Counts lines by splitting on line feeds; the header alone gives 4 lines: the title, a blank
  // line, the "Start: " line and another blank line.
  std::vector<std::string> LogLines() {
    std::ifstream in(dir_ / "rs232_log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::filesystem::path dir_, old_;
};

TEST_F(TraceTest, TheTraceFileAndTheMonitorShowARequestAndItsReply) {
  link().RS232Fenster1->SetChecked(true);
  ASSERT_TRUE(link().OpenTraceFile());
  ASSERT_TRUE(Request(CMD_READ_WEIGHT, {0x00, 0x01}));
  link().CloseTraceFile();

  // The frame the link must send for this read, which the first trace line also spells out.
  const std::vector<uint8_t> request{0x02, 0x01, 0x05, 0x28, 0x00, 0x00, 0x00, 0x01, 0xFF, 0xD0, 0x03};
  const auto sent = sim_.Log().Entries(devsim::Direction::Sent);
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& reply = sent[0].bytes;
  // The reply's character line covers the reply without its last two bytes, while the request's
  // character line covers the whole frame.
  const std::vector<uint8_t> replyChars(reply.begin(), reply.end() - 2);

  // The file as a whole: frame bytes may hold line feeds.
  std::ifstream in(dir_ / "rs232_log.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string header = "Device - RS232-Logging\n\nStart: ";
  // rfind with position 0 matches only at the start, so this checks that the file begins with the
  // header.
  ASSERT_EQ(text.rfind(header, 0), 0u);
  // The body starts after the blank line that ends the "Start: " line; the search begins past the
  // header so the header's own blank line is skipped.
  const size_t body = text.find("\n\n", header.size());
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(text.substr(body + 2),
            "PC->Device (B): 02 01 05 28 00 00 00 01 FF D0 03 \n"
            "PC->Device (A): " +
                CharTraceLine(request) +
                "\n"
                "Device->PC (B): " +
                HexTraceLine(reply) +
                "\n"
                "Device->PC (A): " +
                CharTraceLine(replyChars) + "\n");

  EXPECT_EQ(Form5->Memo1->Text(), "02 01 05 28 00 00 00 01 FF D0 03 ");
  EXPECT_EQ(Form5->Memo3->Text(), HexTraceLine(reply));
  EXPECT_EQ(Form5->Panel1->Color(), clGreen);
}

TEST_F(TraceTest, NothingIsTracedToTheMonitorWhileItIsOffAndRepliesGoToTheReplyField) {
  link().RS232Daten1->SetChecked(true);
  ASSERT_TRUE(link().OpenTraceFile());
  ASSERT_TRUE(Request(CMD_ADC_INFO));
  link().CloseTraceFile();
  // Only the data box is checked, not the monitor, so no traffic is written to the file and its 4
  // header lines stay alone.
  EXPECT_EQ(LogLines().size(), 4u);  // the header only
  EXPECT_EQ(Form5->Memo1->Text(), "");
  const auto sent = sim_.Log().Entries(devsim::Direction::Sent);
  ASSERT_EQ(sent.size(), 1u);
  // With the data box checked, the reply's hex line goes to the main window's reply field.
  EXPECT_EQ(link().Edit1->Text(), HexTraceLine(sent[0].bytes));
}

TEST_F(TraceTest, AClosedTraceFileIsNotWrittenAnyMore) {
  link().RS232Fenster1->SetChecked(true);
  ASSERT_TRUE(link().OpenTraceFile());
  link().CloseTraceFile();
  EXPECT_EQ(link().Rs232LoggingOn, 0);
  ASSERT_TRUE(Request(CMD_ADC_INFO));
  EXPECT_EQ(LogLines().size(), 4u);
}

TEST_F(TraceTest, TheTraceFileShowsTheTrafficWhileLoggingIsOn) {
  // The older content must be gone after opening, so OpenTraceFile has to replace the file and not
  // append to it.
  std::ofstream(dir_ / "rs232_log.txt") << "an older trace\n";
  link().RS232Fenster1->SetChecked(true);
  ASSERT_TRUE(link().OpenTraceFile());
  EXPECT_EQ(LogText().rfind("Device - RS232-Logging\n\nStart: ", 0), 0u);
  EXPECT_EQ(LogLines().size(), 4u);  // the header, at once
  ASSERT_TRUE(Request(CMD_ADC_INFO));
  // 8 = the 4 header lines plus a hex line and a character line for the request and for the reply.
  EXPECT_EQ(LogLines().size(), 8u);  // and the request with its reply, while logging is on
  EXPECT_EQ(LogText().find("an older trace"), std::string::npos);
  link().CloseTraceFile();
  EXPECT_EQ(LogLines().size(), 8u);
  EXPECT_TRUE(dialogs_.Boxes().empty());
}

TEST_F(TraceTest, AFullDiskIsReportedOnceAndTheLinesThatFitStay) {
  link().RS232Fenster1->SetChecked(true);
  dialogs_.Answer(IDOK);
  {
    // Inside this scope any write that would make a file larger than 300 bytes fails with the
    // "file too large" error that the box text quotes.
    const ScopedFileSizeLimit limit(300);
    ASSERT_TRUE(limit.Active());
    ASSERT_TRUE(link().OpenTraceFile());
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Request(CMD_ADC_INFO));
    // The box comes once the transfer in which the write failed is over.
    ASSERT_TRUE(PumpUntil([&] { return !dialogs_.Boxes().empty(); }));
    ASSERT_TRUE(Request(CMD_ADC_INFO));
    link().CloseTraceFile();
  }
  // Messages are processed once more after closing, so a second box would show up here and fail
  // the count of one.
  TestApplication().ProcessMessages();
  ASSERT_EQ(dialogs_.Boxes().size(), 1u);
  EXPECT_EQ(dialogs_.Boxes()[0].request.text, "Fehler beim Schreiben der Datei \"rs232_log.txt\"!\n" +
                                                  std::make_error_code(std::errc::file_too_large).message());
  EXPECT_EQ(dialogs_.Boxes()[0].request.title, "FEHLER");
  // The header and the traffic lines that fitted, each whole.
  const std::string text = LogText();
  EXPECT_LE(text.size(), 300u);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = LogLines();
  ASSERT_GT(lines.size(), 4u) << text;
  EXPECT_EQ(lines[0], "Device - RS232-Logging");
  for (size_t i = 4; i < lines.size(); ++i)
    EXPECT_TRUE(lines[i].rfind("PC->Device (", 0) == 0 || lines[i].rfind("Device->PC (", 0) == 0) << lines[i];
  // Only the trace file is in the folder: no second or spare file was created when the write
  // failed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
}

TEST_F(TraceTest, EveryStreamFrameOfABatchIsLoggedAndTheMonitorShowsTheNewest) {
  link().RS232Fenster1->SetChecked(true);
  ASSERT_TRUE(link().OpenTraceFile());
  // Turns on the value stream; Timer1 is stopped so that only the frames sent below reach the
  // link.
  link().Options.sdcont = 1;
  link().Timer1->SetEnabled(false);
  link().ComPort1->Open();
  std::vector<std::vector<uint8_t>> frames;
  std::vector<uint8_t> line;
  for (int32_t v = 0; v < 20; ++v) {
    frames.push_back(devsim::EncodeStreamFrame(v * 0x01020304));
    line.insert(line.end(), frames.back().begin(), frames.back().end());
  }
  // Nineteen wait in the port and are framed with the twentieth in one event.
  link().ReceiveDisabled = 1;
  sim_.SendRaw(std::vector<uint8_t>(line.begin(), line.end() - 6));
  ASSERT_TRUE(PumpUntil([&] { return link().ComPort1->InputCount() == 114; }));
  link().ReceiveDisabled = 0;
  sim_.SendRaw(frames.back());
  // StreamIndex reaches 20 only when all twenty frames have been framed, the nineteen waiting ones
  // and the last one together.
  ASSERT_TRUE(PumpUntil([&] { return link().StreamIndex == 20; }));
  ASSERT_TRUE(PumpUntil([&] { return Form5->Memo3->Text() == HexTraceLine(frames.back()); }));
  EXPECT_EQ(Form5->Memo4->Text(), CharTraceLine(frames.back()));
  link().CloseTraceFile();

  std::string expected;
  for (const auto& f : frames)
    expected += "Device->PC (B): " + HexTraceLine(f) + "\n" + "Device->PC (A): " + CharTraceLine(f) + "\n";
  std::ifstream in(dir_ / "rs232_log.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The body is searched from the "Start: " line onward and begins after the blank line that
  // follows it.
  const size_t body = text.find("\n\n", text.find("Start: "));
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(text.substr(body + 2), expected);
}

}  // namespace
