/*
 * Splits a multipart/form-data body into its parts. The boundary comes from the Content-Type
 * header, and the body is then walked from delimiter to delimiter, with the headers of each part
 * parsed on the way. Any malformed piece makes the whole result absent, so callers never get a
 * partial list.
 */
#include "multipart.h"

#include <QRegularExpression>

namespace {

std::optional<QByteArray> boundaryOf(const QByteArray& contentType) {
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data")) {
        return std::nullopt;
    }
    // Group 1 is a quoted boundary, which may contain spaces; group 2 is a bare one, which ends at
    // a semicolon or white space. The original header is searched, not the lower-cased copy,
    // because boundaries are case-sensitive.
    static const QRegularExpression pattern(QStringLiteral("boundary=(?:\"([^\"]+)\"|([^;\\s]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromLatin1(contentType));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString value = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    return value.toLatin1();
}

// A parameter of a Content-Disposition header, quoted or not.
std::optional<QString> dispositionParameter(const QByteArray& header, const char* name) {
    // The parameter must follow the start or a semicolon, so looking for "name" does not match
    // inside "filename=". A backslash-escaped quote does not end the value.
    const QRegularExpression pattern(
        QStringLiteral("(?:^|;)\\s*%1=(?:\"((?:[^\"\\\\]|\\\\.)*)\"|([^;]*))")
            .arg(QString::fromLatin1(name)),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromUtf8(header));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // Tests whether the quoted group took part, not whether it is empty: filename="" gives a
    // present but empty name.
    return match.capturedStart(1) >= 0 ? match.captured(1) : match.captured(2).trimmed();
}

bool parsePartHeaders(const QByteArray& block, FormPart* part) {
    bool named = false;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    for (const QByteArray& line : block.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            continue;
        }
        const qsizetype colon = trimmed.indexOf(':');
        if (colon <= 0) {
            return false;
        }
        const QByteArray name = trimmed.left(colon).trimmed().toLower();
        const QByteArray value = trimmed.mid(colon + 1).trimmed();
        if (name == "content-disposition") {
            const auto fieldName = dispositionParameter(value, "name");
            if (!fieldName) {
                return false;
            }
            part->name = *fieldName;
            // Absent for a part without a file name.
            part->fileName = dispositionParameter(value, "filename");
            named = true;
        } else if (name == "content-type") {
            part->contentType = value;
        }
    }
    // False without a Content-Disposition, since the part would have no field name.
    return named;
}

}  // namespace

std::optional<QList<FormPart>> parseMultipart(const QByteArray& contentType,
                                              const QByteArray& body) {
    const auto boundary = boundaryOf(contentType);
    if (!boundary || boundary->isEmpty()) {
        return std::nullopt;
    }
    const QByteArray delimiter = "--" + *boundary;
    // Anything before the first delimiter is skipped.
    qsizetype position = body.indexOf(delimiter);
    if (position < 0) {
        return std::nullopt;
    }
    QList<FormPart> parts;
    // At the top of each round, position is at the first byte of a delimiter.
    while (true) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--") {
            // Text after it is ignored. A body with only the closing delimiter gives an empty
            // list, not an absent one.
            return parts;  // the closing delimiter
        }
        if (body.mid(position, 2) != "\r\n") {
            return std::nullopt;
        }
        position += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", position);
        if (headersEnd < 0) {
            return std::nullopt;
        }
        FormPart part;
        if (!parsePartHeaders(body.mid(position, headersEnd - position), &part)) {
            return std::nullopt;
        }
        const qsizetype dataStart = headersEnd + 4;
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // data, while line breaks within the data stay.
        const qsizetype next = body.indexOf("\r\n" + delimiter, dataStart);
        if (next < 0) {
            return std::nullopt;
        }
        part.data = body.mid(dataStart, next - dataStart);
        parts.append(std::move(part));
        // Skips only the line break, to land on the next delimiter: data "abc" starting at 60
        // gives next = 63 and position = 65.
        position = next + 2;
    }
}
