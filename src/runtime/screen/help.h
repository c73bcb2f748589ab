// Help by topic from help files.
//
// A help file is plain text (UTF-8, shown in the PC character set) made of topics. A line
// "[NAME] Title" starts the topic NAME (names compare ignoring case); the lines up to the next
// topic are its text, shown as written with long lines wrapped at blanks. Lines before the first
// topic are comments. Example:
//
//   [DATEHELP] Flight date
//   Type the date of the flight as mm/dd/yy.
//
// The file is looked up in the current folder first, then beside the running program and in
// ../share/NAME from there, NAME being the program's share folder (see setShareFolder); its name
// matches ignoring case.
//
// The help window: Up, Down, PgUp, PgDn, Home and End scroll a text longer than the window; any
// other key (Esc, Enter, ...) closes it. A missing file or topic shows a short notice instead.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wb::screen {

// HELP: names the help file; ".HLP" is added to a name without an extension.
void setHelpFile(std::string_view name);
const std::string& helpFile();
// The name of the program's folder under share/ where its help files are installed; the
// application sets it once. Empty (the default): no such folder is searched.
void setShareFolder(std::string_view name);

struct HelpText {
  std::string title;
  std::vector<std::string> lines;  // in the PC character set
};

// The topic's text in a help file's contents; nullopt when the file has no such topic.
std::optional<HelpText> findTopic(std::string_view fileText, std::string_view topic);
// Where the help file of that name is; nullopt when it is nowhere to be found.
std::optional<std::filesystem::path> locateHelpFile(std::string_view name);
// The text the help window shows for a topic of the current help file: the topic, or a notice
// that the file or the topic is missing.
HelpText helpFor(std::string_view topic);

// Shows the topic in the help window and waits until the user closes it.
void showHelp(std::string_view topic);

}  // namespace wb::screen
