#pragma once

#include <QString>

// `url` as it may be written to the operation log: the values of query parameters that carry a
// session or base token or a password are replaced by "***"; everything else stays as given.
QString redactedUrl(const QString& url);
