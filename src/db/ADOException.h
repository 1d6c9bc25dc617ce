#pragma once

#include <QString>

#include <cstdint>

// Codes of the failures that the layer raises itself (not SQLite's): they keep
// the values the database interface has always used, so that handlers and logs
// can tell them apart from SQLite's extended result codes (small positives).
namespace AdoError {
constexpr std::uint32_t NoConnection = 0x80004003u;    // no connection object, or it is closed
constexpr std::uint32_t ItemNotFound = 0x800A0CC1u;    // no column of that name or index
constexpr std::uint32_t NoCurrentRecord = 0x800A0BCDu; // BOF or EOF, or no row read
constexpr std::uint32_t ObjectClosed = 0x800A0E78u;    // the recordset is not open
constexpr std::uint32_t InvalidArgument = 0x800A0BB9u; // a value or argument the layer refuses
} // namespace AdoError

// The one error type of the database layer. It carries the database's result
// code (SQLite's extended code, or one of AdoError above) and its description;
// the error box shows the description alone. Thrown by value, caught by reference.
class CADOException {
public:
    CADOException(int errorCode = 0, const QString& errorText = QString())
        : m_strErrorText(errorText), m_lErrorCode(errorCode) {}
    CADOException(const CADOException&) = default;
    CADOException& operator=(const CADOException&) = default;
    virtual ~CADOException() = default;

    QString GetErrorMessage() const { return m_strErrorText; }
    int GetError() const { return m_lErrorCode; }
    void SetErrorMessage(const QString& text) { m_strErrorText = text; }
    void SetError(int code) { m_lErrorCode = code; }

private:
    QString m_strErrorText;
    int m_lErrorCode;
};
