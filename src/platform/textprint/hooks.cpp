/*
 * Keeps the one shared set of hooks, built at the first call, so static initialisation order
 * cannot matter.
 */
#include "textprint/hooks.h"

#include "textprint/previewwindow.h"

namespace textprint {

namespace {

Hooks defaultHooks() {
    Hooks h;
    h.showPreview = [](TextPreviewWindow& window) { window.exec(); };
    return h;
}

} // namespace

Hooks& hooks() {
    static Hooks instance = defaultHooks();
    return instance;
}

} // namespace textprint
