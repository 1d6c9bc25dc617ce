// The "Evento" record of a lesson in the XML lesson exports.
#include "db/ADOException.h"
#include "db/tables/ExportTurmaXmlSet.h"
#include "model/BugData.h"
#include "model/Curso.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/ContextoExportXml.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/TrcLogger.h"
#include "platform/XmlTexto.h"

#include <cmath>

namespace {

// An element appended to its parent at once, its text escaped by libxml2.
xmlNodePtr Elemento(xmlNodePtr pai, const char* nome, const QString& texto = QString()) {
    // The byte array needs a name of its own so that the UTF-8 data is still alive while libxml2
    // copies it.
    const QByteArray utf8 = texto.toUtf8();
    // Empty text is passed as null, which gives an element without content. A text such as "A & B"
    // can go in as it is, because xmlNewTextChild escapes it.
    return xmlNewTextChild(pai, nullptr, XmlStr(nome), texto.isEmpty() ? nullptr : XmlStr(utf8.constData()));
}

// The event, in no namespace, appended to the document's root. A child made by xmlNewChild would
// take the root's namespace ("ns1:Evento"); the event's own children then take none from it.
xmlNodePtr NovoEvento(xmlNodePtr pai) {
    // The node is created for the parent's document but hangs nowhere until xmlAddChild links it;
    // from then on it is freed with the document.
    return xmlAddChild(pai, xmlNewDocNode(pai->doc, nullptr, XmlStr("Evento"), nullptr));
}

// A row unless one with the same record text (and, when asked, the same error text) is there.
void Acrescenta(std::vector<BugData>& erros, const QString& registo, const QString& erro, bool comErro) {
    // With comErro false the first row for a record wins and later texts are dropped. With comErro
    // true one subject can have both a missing code row and a not placed row.
    for (const BugData& b : erros)
        if (b.registo == registo && (!comErro || b.erro == erro))
            return;
    erros.push_back(BugData{registo, erro, 0});
}

QString Data(const CDateTime& d) {
    return d.Format(QStringLiteral("%Y-%m-%d"));
}

} // namespace

// The search runs before the event is written because the event lists the weeks it finds. It also
// takes the matching lessons out of the other weeks' class lists, so a later walk over those lists
// doesn't meet them again.
void Modulo::ExportXml(ContextoExportXml& c, std::vector<BugData>& erros) {
    ExportEvento(c, erros, RetiraSemanasIguais(c));
}

// Finds the other weeks that hold an equivalent lesson of the same class at the same day and hour,
// and returns their periods. It changes those weeks' class lists, so a second call for the same
// lesson wouldn't find the same matches. Without a list of weeks, a current period or a position,
// the result is empty and nothing is touched.
std::vector<const TEpoca*> Modulo::RetiraSemanasIguais(ContextoExportXml& c) {
    std::vector<const TEpoca*> iguais;
    const int dia = GetDia();
    const int hora = GetHora();
    if (!c.semanas || !c.epoca || dia < 1 || hora < 1)
        return iguais;
    // Other weeks have their own class objects, so the class is looked up by name and not by
    // pointer.
    const QString nomeTurma = c.turma ? c.turma->GetNome() : GetNomeTurma();
    for (CSolucaoHorario* semana : *c.semanas) {
        const TEpoca* e = semana ? semana->GetEpoca() : nullptr;
        // The lesson's own week must be skipped, or the lesson could match itself and be removed
        // from its own class.
        if (!e || e->GetNumEpoca() == c.epoca->GetNumEpoca())
            continue;
        TurmaHorario* outra = semana->FindTurmaHorario(nomeTurma);
        if (!outra)
            continue;
        const auto doDia = outra->GetModulosDia(dia);
        if (!doDia)
            continue;
        for (Modulo* m : *doDia) {
            if (!m || m->GetHora() != hora || !IsEquivalente(m))
                continue;
            iguais.push_back(e);
            // Matched once: it leaves its class's list; its solution still owns it.
            if (m->IsFixo())
                outra->RemoveModuloFixo(m);
            else
                outra->RemoveModulo(m);
            // One match per week is enough, and the loop has to stop here because the removal may
            // have altered the list being walked.
            break;
        }
    }
    return iguais;
}

// Writes one event and keeps going when something is missing: the element stays empty or is left
// out, and a row in erros tells the user. Only a module without a discipline writes nothing at
// all. The weeks come from the caller, so that the members of a composite can share one result.
void Modulo::ExportEvento(ContextoExportXml& c, std::vector<BugData>& erros,
                          const std::vector<const TEpoca*>& iguais) {
    DiscAtrib* disc = GetDiscAtrib();
    if (!disc)
        return;
    const QString sigla = disc->GetSiglaDisciplina();
    const TurmaHorario* turma = disc->GetTurma();
    const QString nomeTurma = turma ? turma->GetNome() : QString();

    xmlNodePtr evento = NovoEvento(c.pai);
    // The first two letters of the subject plus the event number: "MAT" with event 12 gives
    // "MA12". The number isn't advanced here.
    Elemento(evento, "Nome", sigla.left(2) + QString::number(c.evento));

    // DiscAtrib::ExportXml takes a period object, so the number from the context is wrapped in a
    // temporary one.
    TEpoca corrente;
    corrente.SetNumEpoca(c.numEpocaCorrente);
    if (!disc->ExportXml(evento, c.doc, &corrente, c.db))
        Acrescenta(erros, QStringLiteral("Disciplina: %1").arg(sigla), QStringLiteral("Código inexistente"),
                   true);

    xmlNodePtr turno = Elemento(evento, "Turno");
    // A division number of 0 or less is written as 1, so code "T" without a division gives "T1".
    const QString nomeTurno = disc->GetTipoAula().GetCodigoExterno() +
                              QString::number(disc->GetNumDivisao() > 0 ? disc->GetNumDivisao() : 1);
    Elemento(turno, "Nome", nomeTurno);
    Elemento(turno, "NomeTurma", nomeTurno);

    try {
        CExportTurmaXmlSet rs(c.db);
        // The values are bound to the placeholders, so a quote in a class name can't break the
        // filter.
        rs.SetFilter(QStringLiteral("NumEpoca=? AND Sigla=?"), {c.numEpocaCorrente, nomeTurma});
        rs.Open();
        // The lookup only serves the report; the event is written either way. Matching on the
        // record text alone leaves one row per class, however many lessons it has.
        if (rs.IsEof())
            Acrescenta(erros, QStringLiteral("Turma: %1").arg(nomeTurma),
                       QStringLiteral("Turma inexistente na plataforma %1").arg(c.plataforma), false);
        rs.Close();
    } catch (const CADOException& e) {
        // A database failure is recorded and the export goes on with this lesson. This row is
        // added without the duplicate check, so several failing lessons give several rows.
        erros.push_back(BugData{QStringLiteral("Turma %1:").arg(nomeTurma),
                                QStringLiteral("Erro na exportação da turma com a sigla %1. %2")
                                    .arg(nomeTurma, e.GetErrorMessage()),
                                0});
        // The text goes in as an argument of "%s", because a percent sign in it would otherwise be
        // read as a format.
        CTrcLogger::Log(3, "%s", e.GetErrorMessage().toUtf8().constData());
    }

    // The same subject code can lack a plan in several classes, so the duplicate check here
    // includes the error text, which names the class and course.
    if (!disc->ExportTurmaXml(turno, c.doc, c.db, c.numEpocaCorrente)) {
        const CCurso* curso = turma ? turma->GetCurso() : nullptr;
        const Disciplina* disciplina = disc->GetDisciplina();
        Acrescenta(
            erros,
            QStringLiteral("Código de Disciplina: %1").arg(disciplina ? disciplina->GetCodigo() : QString()),
            QStringLiteral("Plano de curso inexistente da disciplina '%1' da turma '%2' do curso '%3'")
                .arg(sigla, nomeTurma, curso ? curso->GetSigla() : QStringLiteral("n/a")),
            true);
    }
    Elemento(turno, "MaxAlunos", disc->GetAlunos() > 0 ? QString::number(disc->GetAlunos()) : QString());

    // The ExportXml call inside the condition does the actual export of the teacher; its false
    // result only adds the row. The same goes for the room below, where a lesson without a room
    // passes silently.
    for (const ProfessorHorario* p : disc->GetProfessores())
        if (p && !p->ExportXml(evento, c.doc, c.db))
            Acrescenta(
                erros,
                QStringLiteral("Docente: %1")
                    .arg(p->GetProfessor() ? p->GetProfessor()->GetCodigo() : p->GetNome()),
                QStringLiteral("Docente '%1' inexistente na plataforma %2").arg(p->GetNome(), c.plataforma),
                false);
    if (const SalaHorario* sala = GetSala();
        sala && sala->GetSala() && !sala->GetSala()->ExportXml(evento, c.doc, c.db))
        Acrescenta(erros, QStringLiteral("Sala: %1").arg(sala->GetNome()),
                   QStringLiteral("Sala inexistente na plataforma %1").arg(c.plataforma), false);

    const int dia = GetDia();
    const int hora = GetHora();
    // Day names from the context win over those of the period. The conditional yields a temporary
    // list, which the const reference keeps alive to the end of the method.
    const QStringList& dias = !c.nomesDias.isEmpty() ? c.nomesDias
                              : c.epoca              ? c.epoca->GetNomesDias()
                                                     : QStringList();
    // Days count from 1, so day 2 reads dias[1]; a day outside the list gives an empty element.
    Elemento(evento, "DiaDaSemana", dia >= 1 && dia <= dias.size() ? dias[dia - 1] : QString());
    const QString rotulo = !c.epoca ? QString()
                           : c.epoca->IsSemana()
                               ? QStringLiteral("Semana de %1").arg(Data(c.epoca->GetData_Inicio()))
                               : c.epoca->GetSigla();
    const QString naoColocada =
        QStringLiteral("Disciplina da turma %1 não foi colocada no horário na época: %2")
            .arg(nomeTurma, rotulo);
    // Unplaced covers a day below 1, no period, and a day beyond the period's last one.
    if (dia < 1 || !c.epoca || dia > c.epoca->GetNumero_Dias())
        Acrescenta(erros, QStringLiteral("Disciplina: %1").arg(sigla), naoColocada, true);

    const auto inicio = c.horas.find(hora);
    Elemento(evento, "HoraInicio",
             inicio != c.horas.end() ? inicio->second.inicio.Format(QStringLiteral("%H:%M")) : QString());
    // Uses the same record and text as the day check above, so a lesson that lacks both day and
    // hour still gets a single row.
    if (inicio == c.horas.end())
        Acrescenta(erros, QStringLiteral("Disciplina: %1").arg(sigla), naoColocada, true);
    // The end is that of the last hour covered: hour 3 with duration 2 looks up hour 4. Without
    // the hora > 0 test an unplaced lesson at hour 0 would look up hour 1 and get a plausible end
    // time.
    const auto fim = hora > 0 ? c.horas.find(hora + GetDuracao() - 1) : c.horas.end();
    Elemento(evento, "HoraFim",
             fim != c.horas.end() ? fim->second.fim.Format(QStringLiteral("%H:%M")) : QString());
    // Rounded to the nearest minute: 4 units at 3 units per hour last 01:20.
    const double porHora = c.temposHora > 0 ? c.temposHora : 1.0;
    const long minutos = std::lround(GetDuracao() / porHora * 60.0);
    Elemento(evento, "Duracao",
             QStringLiteral("%1:%2")
                 .arg(minutos / 60, 2, 10, QLatin1Char('0'))
                 .arg(minutos % 60, 2, 10, QLatin1Char('0')));

    // A single week export, or a lesson without a day, ends here without any dates.
    if (!c.semanas || dia < 1 || !c.epoca)
        return;
    xmlNodePtr semanas = Elemento(evento, "Semanas");
    Elemento(semanas, "Data", Data(c.epoca->GetData_Inicio()));
    // Day 1 falls on the period's start date, hence dia - 1: with a Monday start, day 3 is the
    // Wednesday.
    std::vector<CDateTime> datas{c.epoca->GetData_Inicio() + (dia - 1)};
    // Both lists are filled in the same order, current week first, so the nth week and the nth
    // lesson date belong together.
    for (const TEpoca* e : iguais) {
        Elemento(semanas, "Data", Data(e->GetData_Inicio()));
        datas.push_back(e->GetData_Inicio() + (dia - 1));
    }
    xmlNodePtr datasDoDia = Elemento(evento, "DatasDoDia");
    for (const CDateTime& d : datas)
        Elemento(datasDoDia, "Data", Data(d));
}

void ModuloComposto::ExportXml(ContextoExportXml& contexto, std::vector<BugData>& erros) {
    // Another week holds the lessons given together as a composite of its own: matched as a
    // whole, each member's event names the weeks the composite found.
    const std::vector<const TEpoca*> iguais = RetiraSemanasIguais(contexto);
    // Calls ExportEvento and not the member's own ExportXml, which would search the other weeks
    // for the single member instead of the composite that holds it there.
    for (Modulo* membro : GetMembros())
        if (membro)
            membro->ExportEvento(contexto, erros, iguais);
}
