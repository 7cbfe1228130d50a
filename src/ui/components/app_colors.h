#pragma once

#include <QColor>

// The colours that carry meaning across every screen.
namespace AppColors {
inline const QColor accent{0x1A, 0xAD, 0x19};         // main buttons, selection, confirm
inline const QColor darkGreen{0x2B, 0xA2, 0x45};      // Ok of the information dialog, cancel text
inline const QColor text{0x4D, 0x4D, 0x4D};           // main text, icons, the loading box
inline const QColor secondaryText{0x88, 0x88, 0x88};  // dialog content
inline const QColor hint{0xAA, 0xAA, 0xAA};           // hints, disabled buttons
inline const QColor inputBorder{0xE4, 0xE4, 0xE4};
inline const QColor pageBackground{0xF1, 0xF1, 0xF1};  // pages and title bars
inline const QColor unreadMark{0xF0, 0x41, 0x41};      // the dot of an unread reply
inline const QColor toastBackground{0, 0, 0, 0xAA};
inline const QColor dialogMask{0, 0, 0, 0x59};
// Dark navy: at least 3:1 against white, the page grey and both greens.
inline const QColor focusRing{0x06, 0x2A, 0x66};
inline const QColor link{0x3D, 0x83, 0xE7};    // links inside and below forms
inline const QColor danger{0xF0, 0x41, 0x41};  // removal and deletion
}  // namespace AppColors
