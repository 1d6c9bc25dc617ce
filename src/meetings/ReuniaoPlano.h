#pragma once

#include "meetings/ReuniaoDiaData.h"
#include "meetings/ReuniaoGrupos.h"
#include "store/JanelasDetentoras.h"
#include "store/TextoExportacao.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <vector>

class ProfessorHorario;
class TabHora;
class TemHorario;
class TurmaHorario;

// One class of the printed calendar: the class, its position in its group and the group's
// position in the hypothesis.
struct CTurmaGrupo {
    TurmaHorario* turma = nullptr;
    int posicaoTurma = 0;
    int posicaoGrupo = 0;
};

// The content of a meeting plan: its hypotheses (three for a new plan, one for a saved plan
// opened again), the days and hours of its configuration, the rooms a class may meet in and the
// configuration itself. It builds a new plan, reads and saves the plan of a configuration
// (table Reunioes), writes a hypothesis as ";"-separated text and lists its classes for the
// printed calendar. The classes and rooms belong to the data store. The window's document holds
// one and keeps the plan's changed state; from the moment it is built or read until it goes, the
// plan names its rooms and its classes to the store as an open window's (no room is renamed or
// deleted, and no class timetable freed, under it).
class CReuniaoPlano {
public:
    CReuniaoPlano() = default;
    CReuniaoPlano(const CReuniaoPlano&) = delete;
    CReuniaoPlano& operator=(const CReuniaoPlano&) = delete;

    // A new plan: hypothesis 1 grouped from the classes, hypotheses 2 and 3 its copies shaken by
    // 10 and 20 random moves.
    void NovaReuniao(TabHora* tabHora, const std::vector<TurmaHorario*>& turmas,
                     const std::vector<ProfessorHorario*>& volantes, const CReuniaoDiaData& configuracao,
                     const CReuniaoGrupos::Sorteio& sorteio = CReuniaoGrupos::SorteioSistema());
    // The saved plan of the configuration, as one hypothesis (its days are not read).
    void AbreReuniao(TabHora* tabHora, const CReuniaoDiaData& configuracao);
    // Reads the configuration's days of the current term, with their hours, in IDDia order. A
    // database error is shown; the days read before it stay.
    void CarregaDias(int idConfiguracao);
    // Reads the saved rows of the configuration into the hypothesis, group by group. A class is
    // found wherever the term holds it (the solution, or the assignment editor while it is open);
    // a row whose class the term no longer has is passed over and its sigla listed
    // (GetTurmasEmFalta). A database error is shown; the groups read before it stay.
    void CarregaHipotese(int idConfiguracao, CReuniaoGrupos& hipotese);
    // Replaces the configuration's saved plan by hypothesis i, in one transaction. A room that is
    // not a room of the store is written as none. False (error shown, the saved plan as it was)
    // on a database error; false, writing nothing, for an index that names no hypothesis. A
    // hypothesis without a class writes nothing either (true): an empty view never replaces the
    // saved plan.
    bool GuardaHipotese(int indice);

    // Whether no hypothesis holds a class: there is nothing to show.
    bool IsVazio() const;
    // The siglas of the saved rows whose class the term no longer has, in the order read.
    const QStringList& GetTurmasEmFalta() const { return m_TurmasEmFalta; }
    // What the window must say before it shows the plan: the classes of the saved plan that are
    // gone, and that there is nothing to show; empty when there is nothing to say.
    QString GetAviso() const;

    // Hypothesis i as ";"-separated text: the configuration's name, "Hipótese: n", the column
    // line and one line per group; Windows-1252, CR LF.
    QByteArray ExportCsv(int indice) const;
    // Writes ExportCsv into the file (".csv" added unless it ends so); a failure is shown and
    // leaves no file. A character that Windows-1252 cannot hold is written as "?" and its line
    // listed in a warning.
    bool ExportaCsv(const QString& caminho, int indice) const;
    // The classes of hypothesis i in ascending order of sigla (equal siglas in the order met),
    // for the printed calendar.
    void ListaTurmas(int indice);
    const std::vector<CTurmaGrupo>& GetListaTurmas() const { return m_ListaTurmas; }

    TabHora* GetTabHora() const { return m_pTabHora; }
    const CReuniaoDiaData& GetConfiguracao() const { return m_Configuracao; }
    const std::vector<CReuniaoDiaData>& GetDias() const { return m_Dias; }
    // " " first, then the siglas of the current solution's rooms active in the term.
    const QStringList& GetSalas() const { return m_Salas; }

    int GetNumHipoteses() const { return static_cast<int>(m_Hipoteses.size()); }
    CReuniaoGrupos* GetHipotese(int i);
    const CReuniaoGrupos* GetHipotese(int i) const;
    // The hypothesis the window shows (its selected tab); -1 before a window shows the plan.
    int GetHipoteseActual() const { return m_nHipoteseActual; }
    void SetHipoteseActual(int i) { m_nHipoteseActual = i; }

    // Per hypothesis; a bad index gives none, 0 or "Data inexistente".
    const CReuniaoGrupo* GetGrupo(int hipotese, int grupo) const;
    int GetNumGrupos(int hipotese) const;
    QString GetDataTexto(int hipotese, int grupo) const;
    QString GetSala(int hipotese, int grupo, const TurmaHorario* turma) const;
    void SetSala(int hipotese, int grupo, int posicao, const QString& sala);
    int GetMaxTurmas(int hipotese) const;
    int GetNumTurmas(int hipotese) const;
    // The most classes in one group over every hypothesis; 0 without hypotheses.
    int GetMaxTurmasTodas() const;

private:
    // Hypothesis i as the lines of the file `nome`.
    CTextoExportacao Csv(int indice, const QString& nome) const;
    void CarregaSalas();
    int NumEpoca() const;
    // The store of the plan, which from now on knows the plan open.
    void Liga(TabHora* tabHora);
    // Whether a hypothesis (or the printed list) names the class.
    bool Detem(const TemHorario* horario) const;
    // The sigla of the room named so, a room of the term's solution or of the school; empty for
    // none or a room that does not exist.
    QString SalaExistente(const QString& sala) const;

    TabHora* m_pTabHora = nullptr;
    std::unique_ptr<CJanelasDetentoras::Registo> m_pAberto;
    std::vector<CReuniaoGrupos> m_Hipoteses;
    // The hypotheses refer to these: the plan is never copied.
    std::vector<CReuniaoDiaData> m_Dias;
    QStringList m_Salas;
    int m_nHipoteseActual = -1;
    CReuniaoDiaData m_Configuracao;
    std::vector<CTurmaGrupo> m_ListaTurmas;
    QStringList m_TurmasEmFalta;
};
