#pragma once

#include <QString>

class QLabel;

// Rich text of a link to the web-site page `uri`, drawn in the link colour.
QString webSiteLink(const char* uri, const QString& text);

// Makes `label` show rich text whose links open in the browser, by mouse or keyboard.
void openLinksInBrowser(QLabel* label);
