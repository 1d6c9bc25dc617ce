// The store's connection to the school's file: which file the command line names, whether this
// program may write it (the user's permissions, another ORVO's hold), what a refused write says
// about it, and the reader's reading of the file again.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/FicheirosAoLado.h"
#include "model/Epoca.h"
#include "platform/MessageHandler.h"
#include "platform/OrvoSettings.h"
#include "platform/PosseEscrita.h"
#include "platform/TrcLogger.h"
#include "platform/UserException.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Nativo(const QString& caminho) {
    return QDir::toNativeSeparators(caminho);
}

// SQLite names the files it keeps beside a database after its path with its links followed.
QString CaminhoReal(const QString& caminho) {
    const QFileInfo alvo(caminho);
    return alvo.canonicalFilePath().isEmpty() ? alvo.absoluteFilePath() : alvo.canonicalFilePath();
}

// Why this user may not write the school at the path: the file, or its folder (where SQLite makes
// the files it keeps beside it); empty when he may.
QString MotivoSemEscrita(const QString& caminho) {
    if (!QFileInfo(caminho).isWritable())
        return QStringLiteral("este utilizador não tem permissão para escrever no ficheiro");
    const QString pasta = QFileInfo(CaminhoReal(caminho)).absolutePath();
    if (!QFileInfo(pasta).isWritable())
        return QStringLiteral(
                   "este utilizador não tem permissão para escrever na pasta \"%1\", onde ficam os "
                   "ficheiros que acompanham a base de dados")
            .arg(Nativo(pasta));
    return QString();
}

// Why this user may not write one of the files SQLite keeps beside the school that exists already
// (another user's, left by a program that ended before the school's permissions were widened);
// empty when he may.
QString MotivoLadosSemEscrita(const QString& caminho) {
    const QString real = CaminhoReal(caminho);
    for (const char* lado : {"-wal", "-shm", "-journal"}) {
        const QFileInfo ficheiro(real + QLatin1String(lado));
        if (ficheiro.exists() && !ficheiro.isWritable())
            return QStringLiteral("este utilizador não tem permissão para escrever no ficheiro \"%1\", que "
                                  "acompanha a base de dados")
                .arg(Nativo(ficheiro.filePath()));
    }
    return QString();
}

} // namespace

void TabHora::AbreBaseDados(const QString& linhaComando, const QString& pastaDados, bool multiUtilizador) {
    QString nome = linhaComando;
    while (nome.startsWith(QLatin1Char('"')))
        nome.remove(0, 1);
    while (nome.endsWith(QLatin1Char('"')))
        nome.chop(1);
    CTrcLogger::Log(1, "Database name: %s\n", qPrintable(nome));

    // A file named on the command line is that file or nothing: a mistyped name must not open
    // (or lead to writing) another database.
    const QFileInfo ficheiro(nome);
    if (!nome.isEmpty() && !ficheiro.exists()) {
        ShowErrorBox(TextoBaseDadosInexistente(Nativo(nome)));
        throw CUserException();
    }
    if (!nome.isEmpty() && !ficheiro.isFile()) {
        ShowErrorBox(QStringLiteral("\"%1\" não é um ficheiro.").arg(Nativo(nome)));
        throw CUserException();
    }
    if (!nome.isEmpty()) {
        m_sNomeFicheiroBD = ficheiro.fileName();
        m_sPastaBD = ficheiro.absolutePath();
    } else {
        m_sNomeFicheiroBD = QStringLiteral("Orvo.mdb");
        m_sPastaBD = COrvoSettings::StripTrailingSeparators(pastaDados);
        if (!multiUtilizador && !QFileInfo::exists(QDir(m_sPastaBD).filePath(m_sNomeFicheiroBD)))
            m_sPastaBD = QDir::currentPath();
    }
    const QString caminho = QDir(m_sPastaBD).filePath(m_sNomeFicheiroBD);
    // Neither the data folder nor the current folder holds the default database.
    if (nome.isEmpty() && !QFileInfo::exists(caminho)) {
        ShowErrorBox(TextoBaseDadosInexistente(
            Nativo(QDir(COrvoSettings::StripTrailingSeparators(pastaDados)).filePath(m_sNomeFicheiroBD))));
        throw CUserException();
    }
    m_bMultiUtilizador = multiUtilizador;
    LigaBaseDados(caminho, multiUtilizador, false);
}

void TabHora::LigaBaseDados(const QString& caminho, bool multiUtilizador, bool releitura) {
    m_DatabasePropria = std::make_unique<CADODatabase>();
    // A shared file may sit on a file share, where the write-ahead log cannot work.
    if (multiUtilizador)
        m_DatabasePropria->SetJournalMode(CADODatabase::JournalRollback);
    m_eSoLeitura = ESoLeitura::Nao;
    m_sMotivoSoLeitura.clear();
    QString aviso;
    int icone = MB_ICONINFORMATION;
    // A file this user cannot write can still be read and reported; he is told why once.
    const auto semPermissao = [&](const QString& motivo) {
        m_DatabasePropria->SetReadOnly(true);
        m_eSoLeitura = ESoLeitura::Permissoes;
        m_sMotivoSoLeitura = motivo;
        aviso =
            QStringLiteral("A base de dados \"%1\" foi aberta só para leitura: %2.\nNenhuma alteração pode "
                           "ser gravada nela.")
                .arg(Nativo(caminho), motivo);
        icone = MB_ICONINFORMATION;
    };
    if (const QString motivo = MotivoSemEscrita(caminho); !motivo.isEmpty())
        semPermissao(motivo);
    // What a program that ended left beside the name is judged before the hold is taken: taking its
    // lock file over rewrites what it says of that log.
    const CFicheirosAoLado::SExame lados = CFicheirosAoLado::Examina(caminho);
    // One user per database writes it alone: while another ORVO holds the file, this one reads it
    // as a file it cannot write, and under another name of the file it does not open it at all.
    // Several users share it through the coordination server instead.
    if (!multiUtilizador) {
        auto posse = std::make_unique<CPosseEscrita>(caminho, m_DatabasePropria->IsReadOnly()
                                                                  ? CPosseEscrita::EPedido::Consulta
                                                                  : CPosseEscrita::EPedido::Toma);
        switch (posse->GetEstado()) {
        case CPosseEscrita::EEstado::OutroNome:
            ShowErrorBox(posse->Aviso());
            m_DatabasePropria.reset();
            throw CUserException();
        case CPosseEscrita::EEstado::DeOutro:
            if (!m_DatabasePropria->IsReadOnly()) {
                m_DatabasePropria->SetReadOnly(true);
                m_eSoLeitura = ESoLeitura::Posse;
                aviso = posse->Aviso();
            }
            break;
        case CPosseEscrita::EEstado::SemPosse:
            m_DatabasePropria->SetReadOnly(true);
            m_eSoLeitura = ESoLeitura::SemPosse;
            m_sMotivoSoLeitura = posse->GetMotivo();
            aviso = posse->Aviso();
            icone = MB_ICONWARNING;
            break;
        case CPosseEscrita::EEstado::Incerta:
            aviso = posse->Aviso();
            icone = MB_ICONWARNING;
            m_Posse = std::move(posse);
            break;
        case CPosseEscrita::EEstado::Tomada:
            m_Posse = std::move(posse);
            break;
        case CPosseEscrita::EEstado::Livre:
            break;
        }
    }
    // The files beside it are asked about once this program is to write: a holder's are the
    // holder's, and go with it.
    if (!m_DatabasePropria->IsReadOnly()) {
        if (const QString motivo = MotivoLadosSemEscrita(caminho); !motivo.isEmpty()) {
            m_Posse.reset();
            semPermissao(motivo);
        }
    }
    m_DatabasePropria->SetMotivoSoLeitura([this] { return TextoSoLeitura(); });
    m_DatabasePropria->SetAoMudarNome([this](const QString&, const QString& novo) { NomeMudado(novo); });
    const auto falha = [this] {
        m_DatabasePropria.reset();
        m_Posse.reset();
        throw CUserException();
    };
    QString avisoLados;
    try {
        // Held now, the log that is not the file's is set aside before SQLite opens the file; a
        // connection that does not hold it sets it aside itself, or reads the file without it.
        if (m_Posse && lados.veredicto == CFicheirosAoLado::SExame::EVeredicto::Alheio)
            avisoLados = CFicheirosAoLado::PoeDeParte(caminho, lados);
        m_DatabasePropria->Open(caminho);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        falha();
    }
    if (!VerificaVersao(m_DatabasePropria.get()))
        falha();
    if (avisoLados.isEmpty())
        avisoLados = m_DatabasePropria->GetAvisoAbertura();
    if (!avisoLados.isEmpty())
        ShowMessageBox(avisoLados, QString(), MB_ICONWARNING);
    // A reader reading again is not told again why it may not write (its title says it), only
    // that the hold it takes may be lost.
    if (!aviso.isEmpty() && (!releitura || m_Posse))
        ShowMessageBox(aviso, QString(), icone);
    // Only a file known to be a school database of this version is ever written.
    try {
        m_DatabasePropria->ApplyJournalMode();
    } catch (const CADOException& e) {
        CTrcLogger::Log(2, "TabHora::LigaBaseDados(): %s", qPrintable(e.GetErrorMessage()));
    }
    m_pDatabase = m_DatabasePropria.get();
}

QString TabHora::TextoSoLeitura() const {
    const QString inicio = QStringLiteral("A base de dados está aberta só para leitura: ");
    switch (m_eSoLeitura) {
    case ESoLeitura::Nao:
        break;
    case ESoLeitura::Permissoes:
        return inicio + m_sMotivoSoLeitura + QLatin1Char('.');
    case ESoLeitura::SemPosse:
        return inicio +
               QStringLiteral("não pôde ser marcada como aberta para escrita (%1).").arg(m_sMotivoSoLeitura);
    case ESoLeitura::Posse: {
        // Asked now, of the file where it is now: the holder may have ended, or another taken its
        // place.
        const CPosseEscrita posse(CaminhoBD(), CPosseEscrita::EPedido::Consulta);
        switch (posse.GetEstado()) {
        case CPosseEscrita::EEstado::DeOutro:
            if (posse.GetUtilizador().isEmpty())
                return inicio + QStringLiteral("outro programa ORVO tem-na aberta para escrita.");
            return inicio + QStringLiteral("o utilizador: %1, no computador: %2, tem-na aberta para escrita "
                                           "noutro programa ORVO.")
                                .arg(posse.GetUtilizador(), posse.GetComputador().isEmpty()
                                                                ? QStringLiteral("desconhecido")
                                                                : posse.GetComputador());
        case CPosseEscrita::EEstado::OutroNome:
            return inicio +
                   QStringLiteral("outro programa ORVO tem-na aberta para escrita, com outro nome do "
                                  "mesmo ficheiro.");
        default:
            return QStringLiteral(
                "A base de dados está aberta só para leitura, mas o programa ORVO que a tinha "
                "aberta para escrita já a fechou: abra a época de novo (Época > Abrir) para a "
                "ler outra vez e poder gravar nela.");
        }
    }
    }
    return QString();
}

QString TabHora::CaminhoBD() const {
    if (m_DatabasePropria && m_DatabasePropria->IsOpen())
        return m_DatabasePropria->GetDataSource();
    return QDir(m_sPastaBD).filePath(m_sNomeFicheiroBD);
}

void TabHora::NomeMudado(const QString& novo) {
    const QString antigo = QDir(m_sPastaBD).filePath(m_sNomeFicheiroBD);
    const QFileInfo ficheiro(novo);
    m_sPastaBD = ficheiro.absolutePath();
    m_sNomeFicheiroBD = ficheiro.fileName();
    if (m_pFrame)
        m_pFrame->BaseDadosMudouDeNome();
    ShowMessageBox(QStringLiteral("A base de dados \"%1\" mudou de nome ou de pasta enquanto este programa a "
                                  "tinha aberta: agora é \"%2\". O que acabou de ser gravado está nela, com "
                                  "esse nome, e é para lá que vão as gravações seguintes.")
                       .arg(Nativo(antigo), Nativo(novo)),
                   QString(), MB_ICONINFORMATION);
}

bool TabHora::LeDeNovo(int numEpoca) {
    // The file is read again where it is now, whatever was done to its name since it was read.
    const QString caminho = CaminhoBD();
    const ESoLeitura anterior = m_eSoLeitura;
    // Everything that can stop the file from being read again is asked before anything read is
    // dropped: the store then stays as it was, with its connection and what it read. (The old
    // connection cannot stay open while the new one opens: SQLite shares a file's index between
    // the connections of a process, and the reader's is read only.)
    const auto fica = [](const QString& porque, const QString& pormenor = QString()) {
        ShowErrorBox(porque + QStringLiteral("\nEste programa continua a mostrá-la como a leu antes, só para "
                                             "leitura."),
                     pormenor, QString());
        return false;
    };
    if (m_DatabasePropria && m_DatabasePropria->IsSemNome())
        return fica(
            QStringLiteral("A base de dados \"%1\" foi apagada, ou levada para outro disco, depois de "
                           "este programa a ter lido: já não pode ser lida de novo.")
                .arg(Nativo(caminho)));
    if (!QFileInfo(caminho).isFile())
        return fica(
            QStringLiteral("A base de dados \"%1\" já não está com esse nome, e este programa não sabe "
                           "o nome que agora tem: não pode ser lida de novo.")
                .arg(Nativo(caminho)));
    // Held by another ORVO by another name now (a link, or the name this program read it by before it
    // was renamed), the file would not be opened again.
    if (!m_bMultiUtilizador) {
        const CPosseEscrita posse(caminho, CPosseEscrita::EPedido::Consulta);
        if (posse.GetEstado() == CPosseEscrita::EEstado::OutroNome)
            return fica(
                QStringLiteral("A base de dados \"%1\" está aberta para escrita noutro programa ORVO, com "
                               "outro nome do mesmo ficheiro: não pode ser lida de novo enquanto ele a "
                               "tiver aberta.")
                    .arg(Nativo(caminho)));
    }
    // The file (the same file, through this connection) is still a school of this version.
    if (m_pDatabase) {
        const std::pair<QString, QString> erro = ErroVersao(m_pDatabase, QString());
        if (!erro.first.isEmpty())
            return fica(erro.first.trimmed(), erro.second);
    }
    const QFileInfo ficheiro(caminho);
    m_sPastaBD = ficheiro.absolutePath();
    m_sNomeFicheiroBD = ficheiro.fileName();
    // Everything read from the file goes, the connection with it: the undo records and the
    // solution point at the records, the records at the terms.
    LimpaCmdHorario();
    ApagaSolucao();
    m_pSolucao = nullptr;
    EsvaziaReferencias();
    m_Relatorio.reset();
    m_nEpocaRelatorio = -1;
    m_pDatabase = nullptr;
    m_DatabasePropria.reset();
    m_Posse.reset();
    // What a save checks against is what this connection reads from now on.
    m_nVersaoLida.reset();
    m_pLidas = std::make_unique<CLinhasLidas>();
    LigaBaseDados(caminho, m_bMultiUtilizador, true);
    // What the file names as the open term is another program's now: a reader that may write
    // records its own at exit, as a writer does.
    m_nEpocaInicioGravada = -1;
    if (anterior != ESoLeitura::Nao && m_pDatabase->IsWritable())
        ShowMessageBox(
            anterior == ESoLeitura::Posse
                ? QStringLiteral("A base de dados \"%1\" já não está aberta noutro programa ORVO: foi "
                                 "lida de novo e aberta para escrita.")
                      .arg(Nativo(caminho))
                : QStringLiteral("A base de dados \"%1\" foi lida de novo e aberta para escrita.")
                      .arg(Nativo(caminho)),
            QString(), MB_ICONINFORMATION);
    LeVersaoDados();
    // A term the other program deleted meanwhile: the one the file names as open.
    int aberta = CarregaEpoca(numEpoca);
    if (aberta < 0)
        aberta = CarregaEpoca(-1);
    ConstroiModelo(aberta);
    return true;
}
