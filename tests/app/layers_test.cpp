// The folders of app/ are layers: what each folder's files may include of
// app/, and that the link defines no window (app/README.md draws them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#ifndef APP_SOURCE_DIR
#error APP_SOURCE_DIR must name the source folder app/
#endif

namespace {

namespace fs = std::filesystem;

// The absolute app/ folder, given by the build through APP_SOURCE_DIR.
const fs::path kApp = APP_SOURCE_DIR;

// Collects every .cpp and .h file in the folder and all its subfolders. The directory iterator
// throws if the folder does not exist.
std::vector<fs::path> SourcesOf(const std::string& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(kApp / folder))
    if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
      files.push_back(e.path());
  return files;
}

// Reads the whole file unchanged; binary mode keeps line endings as they are.
std::string TextOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The app/ folders that a file includes headers of, with the including line.
std::vector<std::pair<std::string, std::string>> AppIncludes(const fs::path& file) {
  // Captures the first path part after app/. For example, #include "app/diag/terminal_window.h"
  // yields "diag". Angle-bracket includes and files directly in app/ do not match.
  static const std::regex include(R"re(#include\s+"app/([^/"]+)/[^"]*")re");
  std::vector<std::pair<std::string, std::string>> found;
  const std::string text = TextOf(file);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it)
    found.emplace_back((*it)[1].str(), (*it)[0].str());
  return found;
}

// The top-level folders of app/, leaving out resources, which has no layer.
std::vector<std::string> Folders() {
  std::vector<std::string> folders;
  for (const fs::directory_entry& e : fs::directory_iterator(kApp))
    if (e.is_directory() && e.path().filename() != "resources") folders.push_back(e.path().filename().string());
  return folders;
}

TEST(AppLayers, EachFolderIncludesOnlyTheFoldersBelowIt) {
  // Window folders may include one another and link and common, but none of them may include
  // shell.
  const std::set<std::string> windows = {"service", "setup", "params", "diag", "dialogs", "test_window"};
  std::set<std::string> belowWindows = windows;
  belowWindows.insert({"link", "common"});
  struct Layer {
    std::string folder;
    std::set<std::string> mayInclude;
  };
  std::vector<Layer> layers = {
      {"link", {"common"}},
      {"common", {}},
  };
  for (const std::string& w : windows) layers.push_back({w, belowWindows});
  // shell may include everything below it. No other layer lists shell, so nothing may include it.
  layers.push_back({"shell", belowWindows});

  // Every folder of app/ has its layer.
  std::set<std::string> named;
  for (const Layer& l : layers) named.insert(l.folder);
  // A new folder under app/ fails here until it is given a layer.
  for (const std::string& folder : Folders()) EXPECT_TRUE(named.count(folder)) << "app/" << folder << " has no layer";

  for (const Layer& l : layers) {
    for (const fs::path& file : SourcesOf(l.folder))
      for (const auto& [folder, line] : AppIncludes(file))
        EXPECT_TRUE(folder == l.folder || l.mayInclude.count(folder)) << file.lexically_relative(kApp) << ": " << line;
  }
}

TEST(AppLayers, TheLinkDefinesNoWindow) {
  // Matches a class head whose base list, before the first { or ;, names TForm as a whole word,
  // for example "class TForm5 : public TForm {".
  static const std::regex window(R"(class\s+\w+\s*(final\s*)?:[^{;]*\bTForm\b)");
  const std::vector<fs::path> files = SourcesOf("link");
  // Without this guard, an empty or misnamed link folder would pass with nothing checked.
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files)
    EXPECT_FALSE(std::regex_search(TextOf(file), window)) << file.lexically_relative(kApp) << " defines a window";
}

}  // namespace
