#pragma once
// The layout run: reads the pipeline, breaks groups, places bands on pages.

#include "report/page.h"

namespace report {

class Report;

// Lays `report` out once, handing each finished page to `sink`. Pages always hold the page
// header and footer; the body gets the space between them; a band that does not fit moves to
// the next page; stretching memos continue on the next page.
void RunReport(Report& report, PageSink& sink);

} // namespace report
