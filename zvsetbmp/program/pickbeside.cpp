/*
 * Builds what is shown beside the check list: the search line in every mode, plus text lines and a
 * file panel as extras.beside chooses. PickList asks for a new view before each wait for a key, so
 * nothing is kept between calls. Host paths and directories belong to entries by index and may be
 * fewer than the entries, hence the bounds checks.
 */
#include "zvsetbmp/program/pickbeside.h"

#include <utility>

#include "platform/dos/cp437.h"
#include "zvsetbmp/program/picksearch.h"

namespace zvsetbmp {

namespace {

std::string TickedCount(std::int64_t ticked, std::int32_t entries) {
  return std::to_string(ticked) + " of " + std::to_string(entries) + " ticked";
}

// The host directory of a host path: all before its last part.
std::string_view HostDirectoryOf(std::string_view hostPath) {
  const std::string_view name = HostNameOf(hostPath);
  // No directory part: the path has no slash, or ends in one and came back whole.
  if (name.size() == hostPath.size()) {
    return {};
  }
  // The slash before the name is left out too: "/w/a.bmp" has 8 characters and its name 5, so end
  // is 2, giving "/w". For "/a.bmp" end is 0 and the slash is kept as the root.
  const std::size_t end = hostPath.size() - name.size() - 1;
  return end == 0 ? hostPath.substr(0, 1) : hostPath.substr(0, end);
}

}  // namespace

platform::BesideView PickBesideView(const PickExtras& extras, const StringList& list,
                                    std::int32_t selected, std::int64_t ticked,
                                    std::optional<std::string> searchLine) {
  platform::BesideView view;
  view.search = std::move(searchLine);
  const std::int32_t entries = list.Upper() + 1;
  const auto& hostPaths = extras.hostPaths;
  switch (extras.beside) {
    case PickBeside::Nothing:
      break;
    case PickBeside::EntryAtArrow: {
      const auto at = static_cast<std::size_t>(selected);
      if (at < hostPaths.size()) {
        const std::string& hostPath = hostPaths[at];
        view.lines.emplace_back(HostNameOf(hostPath));
        view.lines.emplace_back(HostDirectoryOf(hostPath));
        if (at < extras.directories.size() && extras.directories[at]) {
          view.file.found = {extras.directories[at], std::string(HostNameOf(hostPath))};
        }
      }
      view.lines.push_back(TickedCount(ticked, entries));
      view.file.dosPath = list[selected];
      break;
    }
    case PickBeside::EveryEntry:
      for (std::int32_t i = 0; i < entries; ++i) {
        std::string line = platform::Cp437ToUtf8(list[i]);
        if (static_cast<std::size_t>(i) < hostPaths.size()) {
          line += "  " + hostPaths[static_cast<std::size_t>(i)];
        }
        view.lines.push_back(std::move(line));
      }
      view.lines.emplace_back();
      view.lines.push_back(TickedCount(ticked, entries));
      break;
  }
  return view;
}

}  // namespace zvsetbmp
