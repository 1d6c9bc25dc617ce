#pragma once

#include <QString>
#include <QVariant>

// The SQL word for a yes/no value: "TRUE" for any flag but 0, "FALSE" for 0.
// Placed in a statement without quotes.
QString BoolToText(int flag);

// The text shown in a grid cell for a value read from a column, whatever its
// type: "NULL" for a null value, integers in decimal, reals in "%e" form, dates
// as "%m %d %y", texts as they are, booleans as BoolToText, a byte as "0x%02X",
// lists as "Array of " and the type name of their elements; "Fish" for a type
// with no rule (such as a decimal number).
QString VariantToText(const QVariant& value);
