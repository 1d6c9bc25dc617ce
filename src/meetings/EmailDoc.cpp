/*
 * Turns a saved meeting plan into e-mail notices, sends them and sums up the outcome, and also
 * reads and writes the notice template. Prepara walks the plan's rows, fills in the template and
 * the calendar entry once per meeting, and then makes one message per teacher. Envia takes that
 * list through the transport. Both add to the same SResultado, so its counts and texts cover what
 * was found while reading as well as while sending. Envia touches only its arguments, which is
 * what lets it run on another thread with a cancel flag.
 */
#include "meetings/EmailDoc.h"

#include "db/DbUtil.h"
#include "db/tables/ReuniaoDiasSet.h"
#include "db/tables/ReuniaoEmailSet.h"
#include "db/tables/ReunioesSet.h"
#include "meetings/CalendarioIcs.h"
#include "meetings/DatasReuniao.h"
#include "meetings/MensagemEmail.h"
#include "meetings/TransporteEmail.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

#include <algorithm>

namespace {

// Stable per term, configuration and class: a second notice of the same meeting updates the
// teacher's calendar entry instead of adding one.
QString Uid(int numEpoca, int idConfiguracao, const QString& turma, const QString& remetente) {
    // The sender's domain is part of the identifier as well, with a fixed word in its place when
    // the address has no @. The class name goes in as the hexadecimal of its UTF-8 bytes, so
    // spaces or accents in it cannot upset the identifier: term 12, configuration 3 and class "7A"
    // give "reuniao-12-3-3741" before the @.
    const qsizetype arroba = remetente.lastIndexOf(QLatin1Char('@'));
    const QString dominio = arroba >= 0 ? remetente.mid(arroba + 1).trimmed() : QStringLiteral("orvo");
    return QStringLiteral("reuniao-%1-%2-%3@%4")
        .arg(numEpoca)
        .arg(idConfiguracao)
        .arg(QString::fromLatin1(turma.toUtf8().toHex()), dominio);
}

QString Registo(const QString& nome, const QString& email, const QString& turma) {
    return QStringLiteral("%1 <%2> - Turma %3").arg(nome, email, turma);
}

} // namespace

// Both lists grow together, one entry each, so that their indices match. The detail goes only into
// the row shown: failures that differ just in detail share one motivo and are counted together by
// Resumo.
void CEmailDoc::SResultado::AddFalha(const QString& registo, const QString& motivo, const QString& detalhe) {
    falhas.push_back(
        BugData{registo, detalhe.isEmpty() ? motivo : QStringLiteral("%1 (%2)").arg(motivo, detalhe)});
    motivos.push_back(motivo);
}

QString CEmailDoc::SResultado::Avisos() const {
    QStringList linhas;
    if (passadas)
        linhas << QStringLiteral("Existem algumas reuniões cuja data já é passada!");
    if (!semData.isEmpty())
        linhas << QStringLiteral("Existem turmas cuja reunião não tem data: %1.")
                      .arg(semData.join(QStringLiteral(", ")));
    if (semEmail)
        linhas << QStringLiteral("Existem alguns docentes sem email atribuido!");
    return linhas.join(QLatin1Char('\n'));
}

QString CEmailDoc::SResultado::Resumo() const {
    // At most this many reasons in the box; the list of unsent messages holds them all.
    constexpr int kMaxMotivos = 6;
    QStringList linhas;
    // The total counts messages sent and failures only. Meetings skipped for their date and
    // teachers without an address are not in it, so this line can stand above warnings.
    if (GetTotal() == 0)
        linhas << QStringLiteral("Não havia avisos para enviar.");
    else
        linhas << QStringLiteral("Avisos enviados: %1 de %2.").arg(enviadas).arg(GetTotal());
    if (!falhas.empty()) {
        linhas << QStringLiteral("Não enviados: %1.").arg(falhas.size());
        // A list of pairs and not a map, so that the reasons are shown in the order in which they
        // first occurred.
        std::vector<std::pair<QString, int>> contagem;
        for (const QString& motivo : motivos) {
            auto i = std::find_if(contagem.begin(), contagem.end(),
                                  [&](const auto& c) { return c.first == motivo; });
            if (i == contagem.end())
                contagem.emplace_back(motivo, 1);
            else
                ++i->second;
        }
        // Sums messages, not reasons: with eight reasons, the last two having 3 and 1 messages,
        // six lines are followed by "Outros motivos (4)".
        int outros = 0;
        for (size_t i = 0; i < contagem.size(); ++i) {
            if (i < kMaxMotivos)
                linhas << QStringLiteral("- %1 (%2)").arg(contagem[i].first).arg(contagem[i].second);
            else
                outros += contagem[i].second;
        }
        if (outros > 0)
            linhas << QStringLiteral("- Outros motivos (%1)").arg(outros);
    }
    const QString avisos = Avisos();
    if (!avisos.isEmpty())
        linhas << QString() << avisos;
    return linhas.join(QLatin1Char('\n'));
}

CEmailDoc::CEmailDoc(TabHora* tabHora, const QString& modelo, int diasAvanco, int idConfiguracao)
    : m_pTabHora(tabHora), m_sModelo(modelo), m_nDiasAvanco(diasAvanco), m_nIDConfiguracao(idConfiguracao) {}

CEmailDoc::SEnvio CEmailDoc::Prepara(const QString& remetente) {
    SEnvio envio;
    SResultado& r = envio.resultado;
    if (!m_pTabHora)
        return envio;
    const QDateTime agora = m_Relogio ? m_Relogio() : QDateTime::currentDateTime();
    const QTimeZone zona = m_Zona.isValid() ? m_Zona : QTimeZone::systemTimeZone();
    // The plan stores local times, so "now" is brought to the meetings' zone before the two are
    // compared.
    const CDateTime agoraLocal = CDateTime::FromQDateTime(agora.toTimeZone(zona));
    const TEpoca* epoca = m_pTabHora->GetEpoca();
    const int numEpoca = epoca ? epoca->GetNumEpoca() : 0;

    try {
        QString assunto;
        int duracao = 0;
        CReuniaoDiasSet configuracao(m_pTabHora->GetDatabase());
        configuracao.SetFilter(QStringLiteral("NumEpoca=? AND IDDia=?"), {numEpoca, m_nIDConfiguracao});
        configuracao.Open();
        // A configuration that is not found leaves the subject empty and the duration 0; the plan
        // is read all the same.
        if (!configuracao.IsEof()) {
            assunto = COrvoRecordset::Texto(configuracao.m_Nome);
            duracao = configuracao.m_Duracao;
        }

        CReunioesSet rs(m_pTabHora->GetDatabase());
        rs.SetFilter(QStringLiteral("NumEpoca=? AND IDReuniao=?"), {numEpoca, m_nIDConfiguracao});
        rs.SetSort(QStringLiteral("IDGrupo, Turma"));
        rs.Open();
        for (; !rs.IsEof(); rs.MoveNext()) {
            const CDateTime data = rs.m_Data;
            const QString sigla = COrvoRecordset::Texto(rs.m_Turma);
            // Tested before the comparison with now: a missing date is stored as 0.0, in 1899, and
            // would otherwise be reported as a past meeting. The class is listed once even when
            // several of its rows have no date.
            if (!DatasReuniao::TemData(data)) {
                if (!r.semData.contains(sigla))
                    r.semData << sigla;
                continue;
            }
            // A meeting starting at this very moment counts as past too.
            if (!(data > agoraLocal)) {
                r.passadas = true;
                continue;
            }
            const QString sala = COrvoRecordset::Texto(rs.m_Sala);
            // The text common to all teachers of this meeting. $NOME$ stays in it until each
            // message is made.
            QString corpo = m_sModelo;
            corpo.replace(QStringLiteral("$TURMA$"), sigla)
                .replace(QStringLiteral("$SALA$"), sala)
                .replace(QStringLiteral("$DIA$"), data.Format(QStringLiteral("%d-%m-%Y")))
                .replace(QStringLiteral("$HORA$"), data.Format(QStringLiteral("%H:%M")));

            CalendarioIcs::SEvento evento;
            // Fails the meeting as a whole, with one row for the class and not one per teacher,
            // because the calendar entry shared by its messages cannot be made.
            if (!DatasReuniao::ParaUtc(data, zona, evento.inicio)) {
                r.AddFalha(QStringLiteral("Turma %1").arg(sigla),
                           QStringLiteral("A data da reunião não tem hora universal (UTC)."));
                continue;
            }
            evento.uid = Uid(numEpoca, m_nIDConfiguracao, sigla, remetente);
            evento.carimbo = agora;
            evento.duracaoMinutos = duracao;
            evento.sala = sala;
            evento.turma = sigla;
            // A negative number of days ahead is taken as 0.
            evento.diasLembrete = std::max(m_nDiasAvanco, 0);
            const QByteArray ics = CalendarioIcs::Cria(evento);

            const TurmaHorario* turma = m_pTabHora->GetTurmaHorarioEmUso(sigla);
            if (!turma)
                continue;
            std::vector<ProfessorHorario*> professores;
            turma->GetProfessores(professores);
            for (const ProfessorHorario* professor : professores) {
                const QString email =
                    professor->GetProfessor() ? professor->GetProfessor()->GetEmail() : QString();
                if (email.trimmed().isEmpty()) {
                    r.semEmail = true;
                    continue;
                }
                const QString nome = professor->GetNome();
                SNotificacao n;
                n.professor = nome;
                n.turma = sigla;
                n.registo = Registo(nome, email, sigla);
                // A bad address does not drop the notice here. The reason stays in n.erro, and
                // Envia turns it into a failure row, so it appears in the list in its place among
                // the others.
                CMensagemEmail::DivideEnderecos(email, n.mensagem.destinatarios, n.erro);
                n.mensagem.remetente = remetente;
                n.mensagem.assunto = assunto;
                // Works on a copy, since replace changes the string in place: on corpo itself, the
                // first teacher's name would stay in every later message.
                n.mensagem.corpo = QString(corpo).replace(QStringLiteral("$NOME$"), nome);
                n.mensagem.nomeAnexo = QString::fromLatin1(CalendarioIcs::NomeFicheiro);
                n.mensagem.tipoAnexo = QStringLiteral("text/calendar");
                n.mensagem.anexo = ics;
                envio.notificacoes.push_back(std::move(n));
            }
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage());
    }
    return envio;
}

void CEmailDoc::Envia(const std::vector<SNotificacao>& notificacoes, CTransporteEmail& transporte,
                      SResultado& r, const std::atomic<bool>* cancelado, const Progresso& progresso) {
    const int total = static_cast<int>(notificacoes.size());
    // The reason of the failure that ended the sending; while it is empty, messages go on being
    // tried.
    QString interrupcao;
    bool cancelada = false;
    // Once cancelled, the connection is dropped at once, the message in flight with it.
    bool abandonada = false;
    // Remembers a cancel once seen and calls Abandona at most once, however often it is asked. A
    // null flag means that the caller cannot cancel.
    auto cancela = [&] {
        cancelada = cancelada || (cancelado && cancelado->load());
        if (cancelada && !abandonada) {
            transporte.Abandona();
            abandonada = true;
        }
        return cancelada;
    };
    for (int i = 0; i < total; ++i) {
        const SNotificacao& n = notificacoes[static_cast<size_t>(i)];
        // Comes first so that a bad address keeps its own reason even after the sending has
        // stopped or been cancelled. The loop runs to the end in those cases too, which gives each
        // remaining message its row.
        if (!n.erro.isEmpty()) {
            r.AddFalha(n.registo, n.erro);
            continue;
        }
        if (!interrupcao.isEmpty()) {
            r.AddFalha(n.registo, QStringLiteral("O envio parou antes deste aviso"), interrupcao);
            continue;
        }
        if (cancela()) {
            r.AddFalha(n.registo, CTransporteEmail::MotivoCancelado());
            continue;
        }
        // Only messages about to be tried are announced; those listed as unsent above are passed
        // over, so the index can jump.
        if (progresso)
            progresso(i, total, n.professor, n.turma);
        CTransporteEmail::SFalha falha;
        // With three messages and the connection lost on the second, the result gains one sent and
        // two failures: the second with the real reason, the third as stopped before its turn.
        switch (transporte.Envia(n.mensagem, falha, cancelado)) {
        case CTransporteEmail::Enviada:
            ++r.enviadas;
            break;
        case CTransporteEmail::Cancelada:
            // The transport has already ended this message as cancelled. Setting both flags fails
            // the rest without a call to Abandona.
            cancelada = true;
            abandonada = true;
            r.AddFalha(n.registo, CTransporteEmail::MotivoCancelado());
            break;
        case CTransporteEmail::Interrompida:
            // The text must not be empty, because interrupcao is also the sign to stop: with an
            // empty reason the loop would try the next message.
            if (falha.motivo.isEmpty())
                falha.motivo = QStringLiteral("Envio interrompido");
            interrupcao = falha.motivo;
            r.AddFalha(n.registo, falha.motivo, falha.detalhe);
            break;
        case CTransporteEmail::Recusada:
            r.AddFalha(n.registo, falha.motivo, falha.detalhe);
            break;
        }
    }
    // A cancel after the last message still spares the wait for the server's goodbye.
    cancela();
    if (progresso)
        progresso(total, total, QString(), QString());
    // These are the totals of the result passed in, so failures added by Prepara are included.
    CTrcLogger::Log(2, "CEmailDoc::Envia(): %d mensagens enviadas, %d por enviar", r.enviadas,
                    static_cast<int>(r.falhas.size()));
}

CEmailDoc::SResultado CEmailDoc::Send(CTransporteEmail& transporte, const QString& remetente) {
    SEnvio envio = Prepara(remetente);
    Envia(envio.notificacoes, transporte, envio.resultado);
    // A member of a local object is not moved by a plain return; std::move avoids copying the
    // lists.
    return std::move(envio.resultado);
}

bool CEmailDoc::LeModelo(TabHora* tabHora, QString& modelo, int& diasAvanco) {
    CReuniaoEmailSet rs(tabHora->GetDatabase());
    // Without a row, both output values are left as the caller set them.
    rs.Open();
    if (rs.IsEof())
        return false;
    modelo = COrvoRecordset::Texto(rs.m_EmailMsg);
    diasAvanco = rs.m_DiasAvanco;
    return true;
}

namespace {

// Used for the new values and for those read earlier, so that both lists name the same columns and
// can be compared one by one.
ColunasValores ColunasModelo(const QString& modelo, int diasAvanco) {
    return {{QStringLiteral("EmailMsg"), modelo}, {QStringLiteral("DiasAvanco"), diasAvanco}};
}

// An empty `lidos` means that nothing is known of the stored row, so both columns are written.
// Read-only data is refused before a transaction starts.
bool GravaLinhaEmail(TabHora* tabHora, const ColunasValores& valores, const ColunasValores& lidos) {
    if (tabHora->RecusaSoLeitura(QStringLiteral("Impossivel gravar. ")))
        return false;
    return tabHora->ExecutaTransaccao([&] {
        // Looked up inside the transaction, together with the write that depends on it. The update
        // carries no key because the table has a single row; when there is none, the new row takes
        // both values and `lidos` plays no part.
        if (tabHora->TemLinhas(QStringLiteral("SELECT 1 FROM Email"), {}))
            ActualizaColunasAlteradas(tabHora->GetDatabase(), QStringLiteral("Email"), {}, lidos, valores);
        else
            GravaLinhasAlteradas(tabHora->GetDatabase(), QStringLiteral("Email"), {}, 0, {}, {valores});
        return true;
    });
}

} // namespace

bool CEmailDoc::GravaModelo(TabHora* tabHora, const QString& modelo, int diasAvanco) {
    return GravaLinhaEmail(tabHora, ColunasModelo(modelo, diasAvanco), {});
}

bool CEmailDoc::GravaModelo(TabHora* tabHora, const QString& modelo, int diasAvanco,
                            const QString& modeloLido, int diasLidos) {
    // For example, with the text unchanged and the days going from 2 to 3, only DiasAvanco is
    // written.
    return GravaLinhaEmail(tabHora, ColunasModelo(modelo, diasAvanco), ColunasModelo(modeloLido, diasLidos));
}
