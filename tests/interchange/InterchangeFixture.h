/*
 * Gives the import and export tests a school with known day and hour names, and ways to look at it
 * as plain text. A test writes its input into the temporary folder, runs the exchange, then checks
 * the files written, the database and the store's memory. Those last two become lists of lines, so
 * one comparison can show whether anything changed.
 */
#pragma once

#include "store/MemoriaReferencias.h"
#include "store/StoreFixture.h"
#include "support/Golden.h"

#include "db/ADORecordset.h"
#include "model/BugData.h"
#include "model/Categ.h"
#include "model/Curso.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TSala.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

// The store's small school with the names the outside platforms expect: term 1 ("T1", current)
// of days "Segunda" to "Sexta" and six teaching hours "08:15 - 09:05" to "14:00 - 14:50". Files of
// the exchange are written into a temporary folder.
class InterchangeFixture : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // These are updates of existing rows, so the base fixture must have created the days and
        // hours first.
        const char* dias[] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta"};
        for (int d = 1; d <= 5; ++d)
            Exec("UPDATE Dias SET NomeDia=? WHERE NumEpoca=1 AND NumDia=?",
                 {QString::fromUtf8(dias[d - 1]), d});
        const char* horas[] = {"08:15 - 09:05", "09:15 - 10:05", "10:15 - 11:05",
                               "11:15 - 12:05", "12:15 - 13:05", "14:00 - 14:50"};
        // Hours count from 1 and the array from 0: hour 6 takes horas[5], "14:00 - 14:50". The
        // loop's limit and the array's length must change together.
        for (int h = 1; h <= 6; ++h)
            Exec("UPDATE Horas SET Nomehora=? WHERE NumEpoca=1 AND Hora=?", {horas[h - 1], h});
    }

    // A file of the folder with that content; its path.
    QString Ficheiro(const QString& nome, const QByteArray& conteudo) {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        // The file is closed, and its bytes flushed, as f goes out of scope, so the path leads to
        // finished content. A second call with the same name replaces the first content.
        return caminho;
    }
    // A file that cannot be opened reads as empty bytes, just like an empty file.
    QByteArray Le(const QString& caminho) const {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The leading :: reaches the free function, which this method's own name would otherwise hide.
    void ComparaGolden(const QString& caminho, const QString& golden) const {
        ::ComparaGolden(Le(caminho), QStringLiteral(ORVO_GOLDEN_DIR), golden);
    }

    // Every table of the file with its definition and its rows (sorted), as text.
    QStringList Tudo() const {
        QStringList tudo;
        CADORecordset tabelas(school.get());
        tabelas.Open(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type IN ('table', 'index', "
                                    "'trigger') ORDER BY name"),
                     QVariantList());
        std::vector<QString> nomes;
        for (; !tabelas.IsEof(); tabelas.MoveNext()) {
            QString nome;
            QString sql;
            tabelas.GetFieldValueString(0, nome);
            tabelas.GetFieldValueString(1, sql);
            tudo << QStringLiteral("## ") + nome + QLatin1Char(' ') + sql;
            // Indexes and triggers have no rows to list, so they add their definition alone.
            if (sql.startsWith(QLatin1String("CREATE TABLE")))
                nomes.push_back(nome);
        }
        for (const QString& nome : nomes) {
            CADORecordset rs(school.get());
            rs.Open(QStringLiteral("SELECT * FROM \"%1\"").arg(nome), QVariantList());
            // The SELECT promises no order, so rows "b|2" and "a|1" are sorted into "a|1", "b|2"
            // and only content counts. An empty table leaves just its "# " heading.
            QStringList linhas = rs.GetString(QStringLiteral("|"), QStringLiteral("\n"))
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            linhas.sort();
            tudo << QStringLiteral("# ") + nome;
            tudo << linhas;
        }
        return tudo;
    }

    // What the store holds of the reference records and of the current solution, as text.
    static QStringList Memoria(const TabHora* tab) {
        QStringList m = MemoriaReferencias(tab);
        // Without a current solution the list ends with the reference records. The solution's
        // lines are not sorted, so a changed order shows as a difference.
        if (const CSolucaoHorario* sol = tab->GetSolucao()) {
            for (const TurmaHorario* t : sol->GetTurmas())
                for (int i = 0; i < t->GetNumDiscs(); ++i)
                    if (const DiscAtrib* d = t->GetDiscAtrib(i))
                        m << QStringLiteral("atrib %1 %2 %3")
                                 .arg(t->GetNome(), d->GetDescricao())
                                 .arg(d->GetHorasMax());
            for (const ProfessorHorario* p : sol->GetProfessores())
                m << QStringLiteral("horario docente %1").arg(p->GetNome());
            for (const SalaHorario* s : sol->GetSalas())
                m << QStringLiteral("horario sala %1").arg(s->GetNome());
        }
        return m;
    }

    // One line per entry, in the order given and with repeats kept; no errors give an empty list.
    static QStringList Registos(const std::vector<BugData>& erros) {
        QStringList r;
        for (const BugData& b : erros)
            r << b.registo + QStringLiteral(" / ") + b.erro;
        return r;
    }

    // The folder is deleted with the fixture, so its paths hold for one test only.
    QTemporaryDir pasta;
};
