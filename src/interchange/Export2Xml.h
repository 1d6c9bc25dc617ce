#pragma once

#include "interchange/TemposLectivos.h"
#include "model/BugData.h"
#include "model/solucao/ContextoExportXml.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

class ProfessorHorario;
class TabHora;
class TurmaHorario;

// The export of the open term's lessons to SiGES-DIGITALIS or NONIO: one "Evento" per lesson
// module in the platform's vocabulary and with the codes that the platform's import stored in
// the code-mapping tables. Before a document is built the checks run: the code tables hold the
// term, the day names are Portuguese week days, the teaching hours read as "09:00 - 10:30" (the
// time slots of the events) and, for SiGES-DIGITALIS, the period length and the day's limits
// agree with the platform's. Whatever the platform does not know becomes a row of the
// data-problem list, and the event is written with what there is.
//
// The document goes through the exports' stylesheet and is written in ISO-8859-15; the file is
// written under a temporary name and takes its own only when whole.
class CExport2Xml {
public:
    // The teachers' lessons export ("Aulas dos Docentes..."): the timetables in the order given.
    CExport2Xml(TabHora* tab, const std::vector<ProfessorHorario*>& professores, const QString& plataforma);
    // The term's lessons.
    CExport2Xml(TabHora* tab, const QString& plataforma);

    // The checks; each shows its own message (CheckDiasSemana none) and answers false.
    bool CheckXmlCodes();
    bool CheckDiasSemana();
    bool ReadTimeSlots();
    bool CheckSlotDuration();

    // The documents: true when the file was written.
    bool ExportListagemAulas(const QString& caminho, std::vector<BugData>& erros);
    bool ExportListagemEventos(const QString& caminho, std::vector<BugData>& erros);
    // The lessons of every calendar week of the term, each lesson once with its weeks and dates.
    bool ExportCalendar(const QString& caminho, std::vector<BugData>& erros);

    // The commands' sequences after the file is chosen: the checks in their order with the
    // commands' own messages, the lessons reloaded (recarrega: false when the user declined, and
    // nothing is written), the export. SiGES-DIGITALIS: the teachers' lessons when the object has
    // teachers, else all; NONIO: the term, or every week (no reload then). True when written.
    bool ExportaDigitalis(const QString& caminho, std::vector<BugData>& erros,
                          const std::function<bool()>& recarrega);
    bool ExportaNonio(const QString& caminho, bool calendario, std::vector<BugData>& erros,
                      const std::function<bool()>& recarrega);

    const std::map<int, ContextoExportXml::TimeSlot>& GetTimeSlots() const { return m_TimeSlots; }
    // The numbers of the store's teachers that have no timetable in the current solution: the
    // teachers' lessons export does not offer them.
    static std::vector<int> DocentesSemHorario(const TabHora* tab);
    // The chosen file name with the extension: added ("x" gives "x.xml", "x.txt" gives
    // "x.txt.xml") unless the name already ends in it, in any case.
    static QString CompletaNome(const QString& caminho, const QString& extensao);
    // The platform's names in the messages and rows, and the titles of its data-problem list.
    static QString PlataformaDigitalis() { return QStringLiteral("SiGES_DIGITALIS"); }
    static QString PlataformaNonio() { return QStringLiteral("NONIO"); }
    QString GetTituloLongo() const;
    QString GetTituloCurto() const;

private:
    enum ERaiz { RaizAulas, RaizEventos };
    // The document with its root, the walk (filling the context's document), the stylesheet and
    // the file: the messages of each failure shown, false.
    bool Exporta(const QString& caminho, ERaiz raiz, const std::function<void(ContextoExportXml&)>& percorre);
    ContextoExportXml Contexto() const;
    // The class's lesson modules, then its fixed ones, each one running number.
    static void ExportaTurma(ContextoExportXml& contexto, const TurmaHorario* turma,
                             std::vector<BugData>& erros);

    TabHora* m_pTab;
    std::vector<ProfessorHorario*> m_Professores;
    bool m_bComProfessores = false;
    std::map<int, TemposLectivos::STempo> m_Tempos;
    std::map<int, ContextoExportXml::TimeSlot> m_TimeSlots;
    QString m_sPlataforma;
};
