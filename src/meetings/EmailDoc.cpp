#include "meetings/EmailDoc.h"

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

struct CEmailDoc::SNotificacao {
    // Who and what the message is for, as the data-problem list shows it.
    QString registo;
    // Why it cannot be sent at all (a bad address); empty when it can.
    QString erro;
    CMensagemEmail mensagem;
};

namespace {

// Stable per term, configuration and class: a second notice of the same meeting updates the
// teacher's calendar entry instead of adding one.
QString Uid(int numEpoca, int idConfiguracao, const QString& turma, const QString& remetente) {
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

QString CEmailDoc::SResultado::Avisos() const {
    QStringList linhas;
    if (passadas)
        linhas << QStringLiteral("Existem algumas reuniões cuja data já é passada!");
    if (semEmail)
        linhas << QStringLiteral("Existem alguns docentes sem email atribuido!");
    return linhas.join(QLatin1Char('\n'));
}

CEmailDoc::CEmailDoc(TabHora* tabHora, const QString& modelo, int diasAvanco, int idConfiguracao)
    : m_pTabHora(tabHora), m_sModelo(modelo), m_nDiasAvanco(diasAvanco), m_nIDConfiguracao(idConfiguracao) {}

CEmailDoc::SResultado CEmailDoc::Send(CTransporteEmail& transporte, const QString& remetente) {
    SResultado r;
    if (!m_pTabHora)
        return r;
    const QDateTime agora = m_Relogio ? m_Relogio() : QDateTime::currentDateTime();
    const QTimeZone zona = m_Zona.isValid() ? m_Zona : QTimeZone::systemTimeZone();
    const CDateTime agoraLocal = CDateTime::FromQDateTime(agora.toTimeZone(zona));
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    const int numEpoca = epoca ? epoca->GetNumEpoca() : 0;

    std::vector<SNotificacao> notificacoes;
    try {
        QString assunto;
        int duracao = 0;
        CReuniaoDiasSet configuracao(m_pTabHora->GetDatabase());
        configuracao.SetFilter(QStringLiteral("NumEpoca=? AND IDDia=?"), {numEpoca, m_nIDConfiguracao});
        configuracao.Open();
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
            if (!data.IsValid() || !(data > agoraLocal)) {
                r.passadas = true;
                continue;
            }
            const QString sigla = COrvoRecordset::Texto(rs.m_Turma);
            const QString sala = COrvoRecordset::Texto(rs.m_Sala);
            QString corpo = m_sModelo;
            corpo.replace(QStringLiteral("$TURMA$"), sigla)
                .replace(QStringLiteral("$SALA$"), sala)
                .replace(QStringLiteral("$DIA$"), data.Format(QStringLiteral("%d-%m-%Y")))
                .replace(QStringLiteral("$HORA$"), data.Format(QStringLiteral("%H:%M")));

            CalendarioIcs::SEvento evento;
            if (!DatasReuniao::ParaUtc(data, zona, evento.inicio)) {
                r.falhas.push_back(
                    BugData{QStringLiteral("Turma %1").arg(sigla),
                            QStringLiteral("A data da reunião não tem hora universal (UTC).")});
                continue;
            }
            evento.uid = Uid(numEpoca, m_nIDConfiguracao, sigla, remetente);
            evento.carimbo = agora;
            evento.duracaoMinutos = duracao;
            evento.sala = sala;
            evento.turma = sigla;
            const QByteArray ics = CalendarioIcs::Cria(evento);

            const TurmaHorario* turma = m_pTabHora->GetTurmaHorario(sigla);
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
                n.registo = Registo(nome, email, sigla);
                CMensagemEmail::DivideEnderecos(email, n.mensagem.destinatarios, n.erro);
                n.mensagem.remetente = remetente;
                n.mensagem.assunto = assunto;
                n.mensagem.corpo = QString(corpo).replace(QStringLiteral("$NOME$"), nome);
                n.mensagem.nomeAnexo = QString::fromLatin1(CalendarioIcs::NomeFicheiro);
                n.mensagem.tipoAnexo = QStringLiteral("text/calendar");
                n.mensagem.anexo = ics;
                notificacoes.push_back(std::move(n));
            }
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage());
    }

    QString interrupcao;
    for (const SNotificacao& n : notificacoes) {
        if (!n.erro.isEmpty()) {
            r.falhas.push_back(BugData{n.registo, n.erro});
            continue;
        }
        if (!interrupcao.isEmpty()) {
            r.falhas.push_back(BugData{n.registo, interrupcao});
            continue;
        }
        QString erro;
        switch (transporte.Envia(n.mensagem, erro)) {
        case CTransporteEmail::Enviada:
            ++r.enviadas;
            break;
        case CTransporteEmail::Interrompida:
            interrupcao = erro.isEmpty() ? QStringLiteral("Envio interrompido.") : erro;
            r.falhas.push_back(BugData{n.registo, interrupcao});
            break;
        case CTransporteEmail::Recusada:
            r.falhas.push_back(BugData{n.registo, erro});
            break;
        }
    }
    CTrcLogger::Log(2, "CEmailDoc::Send(): %d mensagens enviadas, %d por enviar", r.enviadas,
                    static_cast<int>(r.falhas.size()));
    return r;
}

bool CEmailDoc::LeModelo(TabHora* tabHora, QString& modelo, int& diasAvanco) {
    CReuniaoEmailSet rs(tabHora->GetDatabase());
    rs.Open();
    if (rs.IsEof())
        return false;
    modelo = COrvoRecordset::Texto(rs.m_EmailMsg);
    diasAvanco = rs.m_DiasAvanco;
    return true;
}

bool CEmailDoc::GravaModelo(TabHora* tabHora, const QString& modelo, int diasAvanco) {
    return tabHora->ExecutaTransaccao([&] {
        if (tabHora->TemLinhas(QStringLiteral("SELECT 1 FROM Email"), {}))
            tabHora->ExecutaSQL(QStringLiteral("UPDATE Email SET EmailMsg=?, DiasAvanco=?"),
                                {modelo, diasAvanco});
        else
            tabHora->ExecutaSQL(QStringLiteral("INSERT INTO Email (EmailMsg, DiasAvanco) VALUES (?, ?)"),
                                {modelo, diasAvanco});
        return true;
    });
}
