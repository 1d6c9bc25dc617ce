#pragma once

#include "DemoSchool.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "store/TabHora.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A demo school (the small one unless told), its lessons placed unless told, written to a temporary
// database and opened.
struct EscolaDemo {
    explicit EscolaDemo(bool colocada = true, CDemoSchool::ESize tamanho = CDemoSchool::ESize::Small) {
        caminho = pasta.filePath(QStringLiteral("Orvo.mdb"));
        QString erro;
        if (!CDemoSchool(tamanho).CreateDatabase(caminho, colocada, &erro))
            throw std::runtime_error(erro.toStdString());
        tab = std::make_unique<TabHora>(caminho, pasta.path());
    }

    // The current solution as a fresh candidate: its stored cost must be its whole cost and no
    // placed module may break a hard criterion.
    static void VerificaSolucao(TabHora* tab) {
        CHorarioModulosPop pop(1, tab);
        CHorarioModulos& c = *pop.GetCandidato(0);
        CHorarioModulos::Valores v;
        const int custo = c.CalculaCusto(v, -1);
        c.SetCusto(custo);
        EXPECT_EQ(c.GetCusto(), c.CalculaCusto(v, -1));
        for (int m = 0; m < c.GetNumModulos(); ++m) {
            if (!c.IsColocado(m))
                continue;
            const int d = c.GetDia(m), h = c.GetPrimeiraHora(m);
            c.PushUndo(m);
            c.DesColoca(m);
            EXPECT_TRUE(c.IsColocavel(d, h, m)) << "módulo " << m;
            c.UndoMoves(1);
        }
    }

    QTemporaryDir pasta;
    QString caminho;
    std::unique_ptr<TabHora> tab;
};
