#pragma once
// The error dialog's artwork, painted by code: the background (a white card with a navy band on
// the left and a soft frame) and the warning icon.

#include <QPixmap>
#include <QSize>

namespace errorart {

QPixmap Background(QSize size);
QPixmap Icon(QSize size);

} // namespace errorart
