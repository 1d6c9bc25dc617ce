#pragma once

#include "store/StoreFixture.h"
#include "support/TrincoExportacao.h"

#include "interchange/ExportacaoHorarios.h"
#include "model/Epoca.h"
#include "model/RelatorioCarga.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/TrabalhoUnico.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

// Term 1 "T1" (from 1 September 2025, titled "Horário 2025/26") open, classes 7A (MAT, POR) and 8B
// (POR, of course "CT" year 8) with their lessons, teacher 1 in group "G1"; its two calendar weeks
// titled "Semanas", each with its own day names (its dates, read into memory) and the classes' POR
// lessons; term 4 "T2" of the same grid with day names of its own ("Dia T2 1".., not read yet). The
// export writes the class timetables as text: of the term (a batch export) or of both weeks (a
// calendar export).
// The name of a row of a table run against both exports: the row's own name and the export's kind.
struct NomeCasoRetido {
    template <class Caso>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<Caso, bool>>& info) const {
        return std::string(std::get<0>(info.param).nome) +
               (std::get<1>(info.param) ? "_Calendario" : "_Lote");
    }
};

class ExportacaoRetidaFixture : public StoreFixture {
public:
    // The commands under test reach these through the fixture.
    using StoreFixture::Caixas;
    using StoreFixture::Count;
    using StoreFixture::recorder;
    using StoreFixture::school;

    void SetUp() override {
        StoreFixture::SetUp();
        Exec("UPDATE Epocas SET Data_Inicio=?, Titulo='Horário 2025/26', SubTitulo='Escola' WHERE NumEpoca=1",
             {DiaOle(QDate(2025, 9, 1))});
        Linha("Turmas", "Sigla Titulo", {"8B", "Oitavo B"});
        Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {1, "CT", "Ciências", "0"});
        Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 1, "8B", 8});
        Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {1, "G1", "Grupo 1"});
        Exec("UPDATE Docentes SET IDGrupo=1, Email='ana@escola.pt' WHERE Numero=1");
        Atribuicao(QStringLiteral("8B"), QStringLiteral("POR"), {1, 1});
        Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1, QStringLiteral("S1"));
        Aula(QStringLiteral("7A"), QStringLiteral("POR"), 2, 1, QStringLiteral("S2"));
        Aula(QStringLiteral("8B"), QStringLiteral("POR"), 3, 2, QStringLiteral("S1"));
        for (int semana : {2, 3}) {
            const QDate inicio = QDate(2025, 9, 1).addDays(7 * (semana - 2));
            Epoca(semana, QStringLiteral("Semana_0%1").arg(semana - 1), inicio, 1, 5, 6);
            Exec("UPDATE Epocas SET Titulo='Semanas', IndiceTabNomeDias=? WHERE NumEpoca=?",
                 {semana, semana});
            for (int d = 1; d <= 5; ++d)
                Linha("Dias", "NumEpoca NumDia NomeDia",
                      {semana, d, inicio.addDays(d - 1).toString(QStringLiteral("dd / MM"))});
            for (const char* turma : {"7A", "8B"}) {
                Atribuicao(QString::fromLatin1(turma), QStringLiteral("POR"), {1, 1}, semana);
                Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
                      {semana, turma, "POR", "Teo", 0, semana, 4, "S2", 0});
            }
        }
        Epoca(4, QStringLiteral("T2"), QDate(2026, 1, 5), 0, 5, 6);
        Exec("UPDATE Epocas SET IndiceTabNomeDias=9 WHERE NumEpoca=4");
        for (int d = 1; d <= 5; ++d)
            Linha("Dias", "NumEpoca NumDia NomeDia", {9, d, QStringLiteral("Dia T2 %1").arg(d)});
        tab = Abre();
        ASSERT_NE(tab->GetSolucao(), nullptr);
        // The weeks' names as a calendar window read them earlier.
        for (int semana : {2, 3})
            ASSERT_TRUE(tab->CarregaDiasHoras(tab->GetEpoca(semana)));
    }
    void TearDown() override {
        if (tab)
            tab->StopExportThread();
        StoreFixture::TearDown();
    }

    static double DiaOle(const QDate& data) { return static_cast<double>(QDate(1899, 12, 30).daysTo(data)); }
    static TabHora::PartesCopia TodasAsPartes() {
        TabHora::PartesCopia partes;
        partes.fill(1);
        return partes;
    }
    // A term as another session reads it from the database now.
    QString DefinicaoGravada(int numero) {
        std::unique_ptr<TabHora> outra = Abre();
        TEpoca* e = outra->GetEpoca(numero);
        EXPECT_TRUE(outra->CarregaDiasHoras(e));
        return Definicao(e);
    }

    // The class timetables the export writes: the term's, or each week's from a solution of its own
    // as the calendar windows load them.
    QList<TemHorario*> Horarios(bool calendario) {
        QList<TemHorario*> horarios;
        if (!calendario) {
            for (const char* turma : {"7A", "8B"})
                horarios << tab->GetSolucao()->FindTurmaHorario(QLatin1String(turma));
            return horarios;
        }
        CRelatorioCarga erros;
        for (int numero : {2, 3}) {
            TEpoca* semana = tab->GetEpoca(numero);
            EXPECT_TRUE(tab->CarregaDiasHoras(semana));
            auto solucao = std::make_unique<CSolucaoHorario>(tab.get(), semana);
            EXPECT_TRUE(solucao->CheckAtribuicoesDisciplinas(erros));
            tab->CarregaAulasSolucao(solucao.get(), numero);
            for (const char* turma : {"7A", "8B"})
                horarios << solucao->FindTurmaHorario(QLatin1String(turma));
            semanas.push_back(solucao.get());
            solucoes.push_back(std::move(solucao));
        }
        return horarios;
    }
    bool Inicia(const QList<TemHorario*>& horarios, bool calendario, const QString& caminho) {
        return CExportacaoHorarios::StartExportThread(
            tab.get(), horarios, caminho, CExportacaoHorarios::TipoTurmas, CExportacaoHorarios::FormatoTexto,
            calendario, calendario ? semanas : std::vector<CSolucaoHorario*>{}, nullptr);
    }
    static QByteArray Le(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A term's or week's definition and names as the export and the commands read them.
    static QString Definicao(const TEpoca* e) {
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                   .arg(e->GetSigla(), e->GetTitulo(), e->GetSubTitulo(),
                        e->GetNomesDias().join(QLatin1Char(',')), e->GetNomesHoras().join(QLatin1Char(',')))
                   .arg(e->GetNumero_Dias())
                   .arg(e->GetTempos_Hora())
                   .arg(e->GetLegenda_Turmas())
                   .arg(static_cast<qulonglong>(e->GetCorAulas())) +
               QStringLiteral("|%1|%2|%3")
                   .arg(e->GetIndiceTabNomeDias())
                   .arg(e->GetIndiceTabNomeHoras())
                   .arg(e->GetIndiceTabNomeHorasExtra());
    }
    // What the export and the commands read in memory: the open term, each term's and week's
    // definition and names, and the class titles.
    QStringList Memoria() {
        QStringList m{QStringLiteral("aberta %1").arg(tab->GetEpoca()->GetNumEpoca())};
        for (int numero : {1, 2, 3, 4})
            m << Definicao(tab->GetEpoca(numero));
        for (const auto& turma : tab->GetTurmas())
            m << turma->GetSigla() + QLatin1Char('|') + turma->GetTitulo();
        return m;
    }
    // The file an export that nothing disturbs writes, with the same footers.
    QByteArray Referencia(const QList<TemHorario*>& horarios, bool calendario) {
        const QString referencia = pasta.filePath(QStringLiteral("referencia.txt"));
        TrincoExportacao trinco;
        trinco.Solta();
        EXPECT_TRUE(Inicia(horarios, calendario, referencia));
        tab->GetExportThread()->WaitFim();
        return Le(referencia);
    }

    const QString& Caminho() const { return school.path; }
    // A day of a week renamed in the database, as by another user.
    void RenomeiaDiaSemana() { Exec("UPDATE Dias SET NomeDia='Segunda' WHERE NumEpoca=2 AND NumDia=1"); }

    std::unique_ptr<TabHora> tab;
    std::vector<std::unique_ptr<CSolucaoHorario>> solucoes;
    std::vector<CSolucaoHorario*> semanas;
    QTemporaryDir pasta;
};
