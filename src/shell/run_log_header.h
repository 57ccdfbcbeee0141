// The sections that open every run log.
#pragma once

// Writes the header sections, from the start stamp to the "[INITIAL SETTINGS]" heading
// and its "Language:" line.
void WriteRunLogHeader();
