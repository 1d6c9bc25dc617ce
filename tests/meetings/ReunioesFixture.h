#pragma once

#include "model/EscolaFixture.h"
#include "store/StoreFixture.h"
#include "support/RecordingMessageHandler.h"
#include "support/SchoolDatabase.h"

#include "meetings/DatasReuniao.h"
#include "meetings/ReuniaoDiaData.h"
#include "store/TabHora.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

// The database first, so that it goes after the store that refers to it.
struct BaseReunioes {
    SchoolDatabase bd;
};

// A school in memory over a real store and a new database: the meeting tables are real, the
// classes, teachers and rooms are made by hand. Term 1.
struct EscolaReunioes : BaseReunioes, EscolaT<TabHora> {
    EscolaReunioes() {
        tab.SetDatabase(bd.get());
        tab.SetSolucao(solucao.get());
    }
    ~EscolaReunioes() { tab.SetSolucao(nullptr); }

    ProfessorHorario* Docente(int numero, const QString& nome, const QString& email = QString()) {
        ProfessorHorario* p = AddProfessor(numero, nome);
        Professor* registo = professores.back().get();
        registo->Set(registo->GetCodigo(), nome, QString(), &categoria, 0.0, nullptr, nullptr, 0.0, nullptr,
                     email);
        return p;
    }
    // A class with one assignment per teacher, its meeting order and room.
    TurmaHorario* Turma(const QString& sigla, std::initializer_list<ProfessorHorario*> docentes,
                        int ordem = 0, SalaHorario* sala = nullptr) {
        TurmaHorario* t = AddTurma(sigla);
        int n = 0;
        for (ProfessorHorario* p : docentes)
            AddDisc(t, QStringLiteral("D%1").arg(++n), 1, 0, 0, 0.0, {}, {p});
        t->SetDirector(nullptr, nullptr, nullptr, sala, ordem);
        return t;
    }
    // A class no longer taught in the term: its last term lies before the current one.
    void Inactiva(TurmaHorario* t) {
        antiga.SetData_Inicio(CDateTime(2020, 9, 1));
        t->GetTurma()->SetEpocaFim(&antiga);
    }

    // Writes a configuration and its days (names as given, hours "H:MM") into the database.
    void Configuracao(int id, const QString& nome, int duracao,
                      std::initializer_list<std::pair<QString, QStringList>> dias) {
        Insere("ReuniaoDias", {1, 0, id, nome, QStringLiteral("Conselhos de turma"), duracao, 0.0});
        int idDia = id * 10;
        for (const auto& [nomeDia, horas] : dias) {
            ++idDia;
            CDateTime data;
            const double valor = DatasReuniao::LeData(nomeDia, data) ? data.GetOleDate() : 0.0;
            Insere("ReuniaoDias",
                   {1, id, idDia, nomeDia, QStringLiteral("Conselhos de turma"), duracao, valor});
            int idHora = 0;
            for (const QString& h : horas) {
                CDateTime hora;
                DatasReuniao::LeHora(h, hora);
                Insere("ReuniaoHoras", {1, idDia, ++idHora, DatasReuniao::MinutosDeHora(hora)});
            }
        }
    }
    void Insere(const char* tabela, const QVariantList& valores) {
        QStringList marcas;
        for (qsizetype i = 0; i < valores.size(); ++i)
            marcas << QStringLiteral("?");
        bd.db->Execute(
            QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QLatin1String(tabela), marcas.join(',')),
            valores);
    }
    // A statement that makes every insert into the table fail, as a full disk would.
    void FalhaInsercoes(const char* tabela) {
        bd.db->Execute(QStringLiteral("CREATE TRIGGER falha_%1 BEFORE INSERT ON %1 BEGIN "
                                      "SELECT RAISE(ABORT, 'disco cheio'); END")
                           .arg(QLatin1String(tabela)));
    }

    TEpoca antiga;
};

// Classes taken out of the solution and held by an open window, as the assignment editor holds
// the classes it edits; put back when it goes.
class TurmasForaDaSolucao {
public:
    TurmasForaDaSolucao(EscolaReunioes& e, std::vector<TurmaHorario*> turmas)
        : m_e(e), m_Turmas(std::move(turmas)),
          m_Registo(e.tab.GetJanelasDetentoras(), CJanelasDetentoras::Atribuicao) {
        for (TurmaHorario* t : m_Turmas)
            m_e.solucao->RemoveTurmaHorario(t, false);
        m_Registo.SetForaDaSolucao(
            [this](std::vector<TurmaHorario*>& lista) {
                lista.insert(lista.end(), m_Turmas.begin(), m_Turmas.end());
            },
            {});
    }
    ~TurmasForaDaSolucao() {
        for (TurmaHorario* t : m_Turmas)
            m_e.solucao->AddTurma(t);
    }

private:
    EscolaReunioes& m_e;
    std::vector<TurmaHorario*> m_Turmas;
    CJanelasDetentoras::Registo m_Registo;
};

// The days of a configuration in memory: each a name and its hours ("H:MM[:SS]").
inline std::vector<CReuniaoDiaData> Dias(std::initializer_list<std::pair<QString, QStringList>> dias) {
    std::vector<CReuniaoDiaData> lista;
    int id = 0;
    for (const auto& [nome, horas] : dias) {
        CReuniaoDiaData d;
        d.m_NumEpoca = 1;
        d.m_IDPai = 1;
        d.m_IDDia = ++id + 1;
        d.m_Nome = nome;
        int idHora = 0;
        for (const QString& h : horas) {
            CDateTime hora;
            DatasReuniao::LeHora(h, hora);
            d.AddHora(CReuniaoHoraData(1, d.m_IDDia, ++idHora, hora));
        }
        lista.push_back(d);
    }
    return lista;
}

// The class siglas of each group, "7A 7B" per group.
template <class Hipotese> QStringList Grupos(const Hipotese& h) {
    QStringList grupos;
    for (const auto& g : h.GetGrupos()) {
        QStringList siglas;
        for (const auto& e : g.GetEntradas())
            siglas << e.turma->GetNome();
        grupos << siglas.join(QLatin1Char(' '));
    }
    return grupos;
}
