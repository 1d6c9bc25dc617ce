/*
 * Compares texts through one shared Portuguese collator, built on first use.
 */
#include "controls/ColadorPt.h"

#include <QCollator>
#include <QLocale>

int CColadorPt::Compara(const QString& a, const QString& b) {
    static const QCollator colador{QLocale(QLocale::Portuguese, QLocale::Portugal)};
    return colador.compare(a, b);
}
