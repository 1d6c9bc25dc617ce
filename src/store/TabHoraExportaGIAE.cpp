// The GIAE export: "HORARIO.TXT", one line per lesson and per support lesson of every teacher.

#include "store/TabHora.h"

#include "model/Aula.h"
#include "model/AulaPrf.h"
#include "model/DiscAtrib.h"
#include "model/GrelhaSemanal.h"
#include "model/Hora.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/BasesAbertas.h"
#include "platform/GravacaoPasta.h"
#include "platform/MessageHandler.h"
#include "store/TextoExportacao.h"

#include <mutex>

// Builds the whole export in memory before writing any of it. ExportaGIAE creates the output file,
// then walks each teacher's lesson grid and after it his support grid, and EscreveAulaGIAE and
// EscreveApoioGIAE append a line for each matching lesson of an occupied cell. The context they
// share holds the text and the current teacher's code, so the code must be set before his cells
// are visited. The text pointer is borrowed from a vector in ExportaGIAE, which must not grow
// while the context is in use.
struct TabHora::ContextoGIAE {
    CTextoExportacao* texto = nullptr;
    QString codigo;
};

namespace {

const QString kFicheiroGIAE = QStringLiteral("HORARIO.TXT");

// The teacher's code, cut to its first 9 characters when it is longer.
QString CodigoGIAE(const Professor* professor) {
    if (!professor)
        return QString();
    // Counted in UCS-4 so that a character stored as a surrogate pair counts once and is not cut
    // in half: 8 letters and one such character are 10 UTF-16 units but 9 characters, and stay
    // whole.
    const QList<uint> codigo = professor->GetCodigo().toUcs4();
    if (codigo.size() <= 9)
        return professor->GetCodigo();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codigo.constData()), 9);
}

// Fields 6 and 7: the day plus 1 (the first day of the week is 2) and the hour.
QStringList DiaHora(int dia, int hora) {
    return {QString::number(dia + 1), QString::number(hora)};
}

void MostraFalhaGIAE(const QString& erro) {
    ShowMessageBox(
        CBasesAbertas::Mensagem(QStringLiteral("Impossivel criar ficheiros de exportação para o GIAE. "),
                                erro.left(512)),
        QString(), MB_ICONWARNING);
}

} // namespace

void TabHora::EscreveAulaGIAE(ContextoGIAE& contexto, int dia, int hora, const Hora* celula) {
    if (!celula)
        return;
    for (const Aula* aula : celula->GetAulas()) {
        // The type test is what makes the cast to AulaPrf below valid.
        if (!aula || aula->GetTipo() != Aula::TIPO_PROFESSOR)
            continue;
        const CTextoExportacao::SCamposAula c =
            CTextoExportacao::CamposAula(static_cast<const AulaPrf*>(aula));
        contexto.texto->Campos(QStringList{contexto.codigo, c.ano, c.turma, c.disciplina, c.sala} +
                               DiaHora(dia, hora));
    }
}

void TabHora::EscreveApoioGIAE(ContextoGIAE& contexto, int dia, int hora, const Hora* celula) {
    if (!celula)
        return;
    for (const Aula* aula : celula->GetAulas()) {
        if (!aula || aula->GetTipo() != Aula::TIPO_APOIO)
            continue;
        // The blank year, class and room keep the day and hour in fields 6 and 7: day 1, hour 3
        // ends the line with 2 and 3.
        contexto.texto->Campos(
            QStringList{contexto.codigo, QString(), QString(), CTextoExportacao::NomeApoio(aula), QString()} +
            DiaHora(dia, hora));
    }
}

bool TabHora::ExportaGIAE(const QString& pasta) {
    CGravacaoPasta gravacao(pasta);
    QString erro;
    const int ficheiro = gravacao.Cria(kFicheiroGIAE, erro);
    if (ficheiro < 0) {
        MostraFalhaGIAE(erro);
        return false;
    }
    std::vector<CTextoExportacao> textos{CTextoExportacao(kFicheiroGIAE, QLatin1Char(','))};
    ContextoGIAE contexto;
    contexto.texto = &textos.front();
    // Without a solution the file is still written, with no lesson lines, and the export can
    // succeed.
    if (m_pSolucao) {
        for (ProfessorHorario* professor : m_pSolucao->GetProfessores()) {
            if (!professor)
                continue;
            contexto.codigo = CodigoGIAE(professor->GetProfessor());
            // A steady reading while an optimisation may be moving lessons.
            std::scoped_lock lock(professor->GetLock());
            if (const GrelhaSemanal* grelha = professor->GetGrelha())
                grelha->ForEachHoraOcupada([&](int dia, int hora, const Hora* celula) {
                    EscreveAulaGIAE(contexto, dia, hora, celula);
                });
            // Still under the same lock, so both grids of a teacher come from one reading.
            if (const GrelhaSemanal* apoio = professor->GetGrelhaApoio())
                apoio->ForEachHoraOcupada([&](int dia, int hora, const Hora* celula) {
                    EscreveApoioGIAE(contexto, dia, hora, celula);
                });
        }
    }
    // Conclui runs only when Grava succeeded, and erro is shown for whichever of the two failed.
    if (!gravacao.Grava(ficheiro, textos.front().GetBytes(), erro) || !gravacao.Conclui(erro)) {
        MostraFalhaGIAE(erro);
        return false;
    }
    CTextoExportacao::MostraAvisoSubstituicoes(textos);
    return true;
}
