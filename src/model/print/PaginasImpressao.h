#pragma once

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// The pages of a print that the print dialog chose. A device's page ranges ("2", "1-3,5") count
// pages from 1; a device without a range (the dialog's "all pages") takes every page. Every print
// of several pages goes through here, so that each one honours the range the same way.
class CPaginasImpressao {
public:
    // The pages (counted from 0, in order) of a print of numPaginas pages that the device's
    // ranges choose.
    static std::vector<int> Escolhidas(const QPagedPaintDevice& dispositivo, int numPaginas);
    // Prints the chosen pages of numPaginas on the device: one painter, a new page between two,
    // desenha(painter, page counted from 0) for each. Answers the pages printed: none when the
    // range chose none (the device is then not opened) or the device could not be opened.
    static std::vector<int> Imprime(QPagedPaintDevice& dispositivo, int numPaginas,
                                    const std::function<void(QPainter&, int)>& desenha);
};
