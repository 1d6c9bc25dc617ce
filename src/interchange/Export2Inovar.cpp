/*
 * Turns the teachers' grids of the open solution into one text of ten ";"-separated fields a line.
 * Export reads the periods first, because both line writers look up start and end times in them,
 * then walks each teacher's lesson grid and after it the support grid. A Contexto carries the
 * text, the teacher's code and the periods through the two walks. The lines gather in memory and
 * reach the disk in one call at the end.
 */
#include "interchange/Export2Inovar.h"

#include "model/Aula.h"
#include "model/AulaPrf.h"
#include "model/DiscAtrib.h"
#include "model/GrelhaSemanal.h"
#include "model/Hora.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/BasesAbertas.h"
#include "platform/GravacaoPasta.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"
#include "store/TextoExportacao.h"

#include <QFileInfo>

#include <mutex>
#include <vector>

namespace {

// Takes minutes from midnight: 570 gives "09:30".
QString HoraMinutos(int minutos) {
    return TemposLectivos::HoraDoDia(minutos).Format(QStringLiteral("%H:%M"));
}

// Fields 6 to 10 of both kinds of line: day + 1, hour, division (empty when none), start, end.
QStringList Fim(int dia, int hora, const QString& divisao, const TemposLectivos::STempo& tempo) {
    // Days count from 0 in the grids and from 1 in the file, so day 0 is written as "1"; the hour
    // goes out as the grid numbers it.
    return {QString::number(dia + 1), QString::number(hora), divisao, HoraMinutos(tempo.inicio),
            HoraMinutos(tempo.fim)};
}

} // namespace

bool CExport2Inovar::ReadTimeSlots() {
    // Each call reads the current term into m_Tempos again, so a changed hour name is picked up by
    // the next export.
    if (TemposLectivos::Le(m_pTab->GetEpoca(), m_Tempos))
        return true;
    ShowMessageBox(
        QStringLiteral("Formato dos tempos letivos não está de acordo com o sistema INOVAR.\nPara exportar "
                       "correctamente os tempos lectivos têm que ter o seguinte formato: 09:00 - 10:30"),
        QString(), MB_ICONWARNING);
    return false;
}

void CExport2Inovar::WriteLinhaAula(Contexto& contexto, int dia, int hora, const Hora* celula) {
    const auto tempo = contexto.tempos->find(hora);
    // An hour with no entry among the periods has no times to write, so its whole cell gives no
    // line.
    if (!celula || tempo == contexto.tempos->end())
        return;
    for (const Aula* aula : celula->GetAulas()) {
        // The type test is what makes the static_cast below valid; it must stay ahead of it.
        if (!aula || aula->GetTipo() != Aula::TIPO_PROFESSOR)
            continue;
        const auto* prf = static_cast<const AulaPrf*>(aula);
        const CTextoExportacao::SCamposAula c = CTextoExportacao::CamposAula(prf);
        const DiscAtrib* disc = prf->GetDiscAtrib();
        // Division 1 and up is written as a number; 0, a negative one or a lesson without a
        // DiscAtrib leaves the field empty but still in its place.
        const QString divisao =
            disc && disc->GetNumDivisao() >= 1 ? QString::number(disc->GetNumDivisao()) : QString();
        contexto.texto->Campos(QStringList{contexto.codigo, c.ano, c.turma, c.disciplina, c.sala} +
                               Fim(dia, hora, divisao, tempo->second));
    }
}

void CExport2Inovar::WriteLinhaCurta(Contexto& contexto, int dia, int hora, const Hora* celula) {
    const auto tempo = contexto.tempos->find(hora);
    if (!celula || tempo == contexto.tempos->end())
        return;
    for (const Aula* aula : celula->GetAulas()) {
        if (!aula || aula->GetTipo() != Aula::TIPO_APOIO)
            continue;
        // Year, class, room and division stay as empty strings so that the support name is still
        // field 4 and the times fields 9 and 10, as in a lesson's line.
        contexto.texto->Campos(
            QStringList{contexto.codigo, QString(), QString(), CTextoExportacao::NomeApoio(aula), QString()} +
            Fim(dia, hora, QString(), tempo->second));
    }
}

bool CExport2Inovar::Export(const QString& caminho) {
    if (!ReadTimeSlots())
        return false;
    // A vector of one text, since the warning about replaced characters takes a vector;
    // contexto.texto points into it, so nothing may be added to it during the walk.
    std::vector<CTextoExportacao> textos{CTextoExportacao(QFileInfo(caminho).fileName(), QLatin1Char(';'))};
    Contexto contexto;
    contexto.texto = &textos.front();
    contexto.tempos = &m_Tempos;
    // With no solution open the walk is skipped and a text without lesson lines is still written.
    if (const CSolucaoHorario* solucao = m_pTab->GetSolucao()) {
        for (ProfessorHorario* professor : solucao->GetProfessores()) {
            if (!professor)
                continue;
            // Set before the two walks, which both take it from the shared context; a timetable
            // without its Professor gets an empty code.
            contexto.codigo = CTextoExportacao::Apara(
                professor->GetProfessor() ? professor->GetProfessor()->GetCodigo() : QString(),
                QStringLiteral(" \r\n"));
            // A steady reading while an optimisation may be moving lessons.
            std::scoped_lock lock(professor->GetLock());
            if (const GrelhaSemanal* grelha = professor->GetGrelha())
                grelha->ForEachHoraOcupada([&](int dia, int hora, const Hora* celula) {
                    WriteLinhaAula(contexto, dia, hora, celula);
                });
            if (const GrelhaSemanal* apoio = professor->GetGrelhaApoio())
                apoio->ForEachHoraOcupada([&](int dia, int hora, const Hora* celula) {
                    WriteLinhaCurta(contexto, dia, hora, celula);
                });
        }
    }
    QString erro;
    if (!CGravacaoPasta::GravaFicheiro(caminho, textos.front().GetBytes(), erro)) {
        ShowMessageBox(CBasesAbertas::Mensagem(
                           QStringLiteral("Impossivel criar ficheiros de exportação para o sistema INOVAR. "),
                           erro.left(512)),
                       QString(), MB_ICONWARNING);
        return false;
    }
    // Reached only once the file is written, so a failed export shows just its own message.
    CTextoExportacao::MostraAvisoSubstituicoes(textos);
    return true;
}
