// The run log's header: the machine, the game, its code versions, paths and first settings.
#include "shell/run_log_header.h"

#include "base/identity.h"
#include "base/paths.h"
#include "base/run_log.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "settings/game_settings.h"

// Sections follow in a fixed order, each after a blank line and its heading; Paths and Settings
// are read as they stand, so they must be filled before the call.
void WriteRunLogHeader() {
    WriteLogLine(RunLog.StartStamp);
    WriteLogLine("");
    LogHeading("[SYSTEM DETAILS]");
    std::string cpu = platform::CpuName();
    // An empty name is logged as "Unknown CPU" rather than as a blank value.
    LogLine("CPU Name:", cpu.empty() ? std::string("Unknown CPU") : cpu);
    // Total and available cores come from two separate platform calls and are logged side by side.
    LogLine("Total CPU cores:", platform::CpuTotalCount());
    LogLine("Available CPU cores:", platform::CpuCoreCount());
    LogLine("Total physical memory:", platform::PhysicalMemoryBytes());
    LogLine("Free physical memory:", platform::AvailableMemoryBytes());
    LogLine("Number of desktops:", platform::DisplayCount());
    LogLine("Operating system:", platform::OsVersionCode());
    WriteLogLine("");
    LogHeading("[GAME DETAILS]");
    LogLine("Title:", kGameTitle);
    LogLine("Family:", kGameFamily);
    LogLine("Version:", kGameVersion);
    LogLine("Directory:", kUserFolderName);
    // Tells the truth about this build rather than the original's fixed "(x86)".
    LogLine("Bit:", platform::Is64BitBuild() ? "(x64)" : "(x86)");
    WriteLogLine("");
    LogHeading("[CODE SUBSYSTEMS]");
    LogLine("Language:", kLanguageVersion);
    LogLine("Log:", kLogVersion);
    WriteLogLine("");
    LogHeading("[PATHS]");
    LogLine("GameDir:", Paths.GameDir);
    LogLine("UserDir:", Paths.UserDir);
    LogLine("SaveTo:", Paths.SaveTo);
    WriteLogLine("");
    LogHeading("[INITIAL SETTINGS]");
    // The header ends here: the language is the only initial setting it logs.
    LogLine("Language:", Settings.Language);
}
