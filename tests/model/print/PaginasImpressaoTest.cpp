// The pages that a print dialog's range chooses, and a print of exactly those pages.
#include "model/print/PaginasImpressao.h"

#include <QFile>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int PaginasDoPdf(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.readAll().count("/Type /Page\n")) : 0;
}

TEST(PaginasImpressao, TheRangeChoosesThePagesAndThePrintHoldsExactlyThem) {
    struct SCaso {
        const char* intervalo;
        int numPaginas;
        std::vector<int> paginas;
    };
    // No range: every page. A range past the last page, or a print of no page, prints nothing.
    const std::vector<SCaso> casos{{"", 3, {0, 1, 2}}, {"2", 3, {1}}, {"1,3", 3, {0, 2}},
                                   {"2-9", 3, {1, 2}}, {"4", 3, {}},  {"", 0, {}}};
    QTemporaryDir pasta;
    for (size_t i = 0; i < casos.size(); ++i) {
        const SCaso& caso = casos[i];
        SCOPED_TRACE(caso.intervalo);
        const QString caminho = pasta.filePath(QStringLiteral("caso%1.pdf").arg(i));
        std::vector<int> desenhadas;
        {
            QPdfWriter pdf(caminho);
            if (*caso.intervalo)
                pdf.setPageRanges(QPageRanges::fromString(QString::fromLatin1(caso.intervalo)));
            EXPECT_EQ(CPaginasImpressao::Escolhidas(pdf, caso.numPaginas), caso.paginas);
            const std::vector<int> impressas =
                CPaginasImpressao::Imprime(pdf, caso.numPaginas, [&desenhadas](QPainter& painter, int p) {
                    painter.drawRect(10, 10, 100 + p, 100);
                    desenhadas.push_back(p);
                });
            EXPECT_EQ(impressas, caso.paginas);
        }
        EXPECT_EQ(desenhadas, caso.paginas);
        EXPECT_EQ(PaginasDoPdf(caminho), static_cast<int>(caso.paginas.size()));
    }
}

} // namespace
