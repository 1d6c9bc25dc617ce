#pragma once

#include "store/OperacoesFixture.h"

#include "reports/ReportTable.h"
#include "support/GuiApp.h"

#include <QDir>

// The store's small school (term T1, 5 days x 6 hours, class 7A with MAT by teacher 1 and POR
// by teacher 2, rooms S1 and S2) opened with every rule weight at 0, and readers of the lists.
class ReportsFixture : public OperacoesFixture {
protected:
    void SetUp() override {
        OperacoesFixture::SetUp();
        EnsureGuiApp();
    }

    // The texts shown in column c, top to bottom.
    static QStringList Coluna(const ReportTable& t, int c) {
        QStringList textos;
        for (int p = 0; p < t.NumLinhasExibidas(); ++p)
            textos << t.TextoExibido(p, c);
        return textos;
    }
    // The shown line at position p.
    static QStringList Mostrada(const ReportTable& t, int p) {
        QStringList textos;
        for (int c = 0; c < t.NumColunas(); ++c)
            textos << t.TextoExibido(p, c);
        return textos;
    }
    // Where the pages printed by the tests are left for reviewers.
    static QString Ecra(const QString& nome) {
        QDir().mkpath(QStringLiteral(ORVO_SCREENS_DIR));
        return QDir(QStringLiteral(ORVO_SCREENS_DIR)).filePath(nome + QStringLiteral(".png"));
    }
    static QStringList Cabecalhos(const ReportTable& t) {
        QStringList textos;
        for (const ReportColuna& c : t.colunas)
            textos << c.cabecalho;
        return textos;
    }
};
