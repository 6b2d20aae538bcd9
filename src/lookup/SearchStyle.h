#pragma once
// The style of a search dialog call.

// pgSingle: the list only (no search panel, no search button, the search menu entry disabled).
// pgWordSearch: the search panel and button shown, the search menu entry enabled.
enum pgStyle { pgSingle, pgWordSearch };
