#include "optim/search/OrvoBatch.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "db/DatabaseSchema.h"
#include "db/DbUtil.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/search/HillClimbing.h"
#include "optim/search/NeutralWalk.h"
#include "optim/search/Optimiza.h"
#include "platform/BasesAbertas.h"
#include "platform/DateTime.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "platform/UserException.h"
#include "store/TabHora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr int NumChaves = 13;
// The keys, one per line in this order.
constexpr std::array<const char*, NumChaves> Chaves = {
    "EPOCA_INICIAL:", "EPOCA_SAVE_AS:",      "ALGORITMO_VEZES:",   "ALGORITMO:",
    "ITER_INICIAIS:", "VIZINHANCA_INICIAL:", "HEURISTICA:",        "ITER:",
    "VIZINHANCA:",    "NUM_VIZINHOS:",       "ITER_SEM_MELHORIA:", "ITER_GRASP:",
    "CALCULAR_CUSTO:"};

// The file named by a command line: surrounding blanks and quotes go.
QString CaminhoFicheiro(const QString& linhaComando) {
    QString caminho = linhaComando.trimmed();
    if (caminho.size() >= 2 && caminho.startsWith(QLatin1Char('"')) && caminho.endsWith(QLatin1Char('"')))
        caminho = caminho.mid(1, caminho.size() - 2);
    return caminho;
}

QString SemBrancosIniciais(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && (texto[i] == QLatin1Char(' ') || texto[i] == QLatin1Char('\t')))
        ++i;
    return texto.mid(i);
}

// Leading digits after optional blanks and sign, as the usual decimal conversion reads them;
// 0 without digits.
int LeInteiro(const QString& texto) {
    const QString t = SemBrancosIniciais(texto);
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negativo = t[i] == QLatin1Char('-');
        ++i;
    }
    long long valor = 0;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
        valor = valor * 10 + (t[i].unicode() - '0');
        if (valor > 2147483647LL)
            valor = 2147483647LL;
    }
    return static_cast<int>(negativo ? -valor : valor);
}

bool LeFlag(const QString& texto) {
    return texto.trimmed() == QLatin1String("TRUE");
}

// A line longer than this is no batch line: it is refused, and never echoed.
constexpr qint64 MaxLinha = 4096;
// Texts from the file that a message repeats are cut to this and shown without control
// characters, so that a message cannot flood or drive the terminal.
constexpr qsizetype MaxEco = 60;

QString Visivel(const QString& texto) {
    QString curto = texto.left(MaxEco);
    for (QChar& c : curto) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char('?');
    }
    return texto.size() > MaxEco ? curto + QStringLiteral("...") : curto;
}

bool TemControlo(const QString& texto) {
    for (const QChar c : texto) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

// A count of the file: an optional sign and decimal digits, nothing else (blanks around allowed).
std::optional<int> LeContagem(const QString& texto) {
    const QString t = texto.trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const bool sinal = i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'));
        if (!sinal && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return std::nullopt;
    }
    bool ok = false;
    const int valor = t.toInt(&ok);
    return ok ? std::optional<int>(valor) : std::nullopt;
}

// The width of the Sigla column of Epocas: the longest name a saved term can have.
int LarguraSiglaEpoca() {
    if (const STableDef* epocas = CDatabaseSchema::FindTable(QStringLiteral("Epocas"))) {
        for (const SColumnDef& coluna : epocas->columns) {
            if (qstrcmp(coluna.name, "Sigla") == 0)
                return coluna.width;
        }
    }
    return 50;
}

constexpr char CabecalhoSqlite[] = "SQLite format 3";

} // namespace

COrvoBatch::COrvoBatch(TabHora* tabHora)
    : m_pTabHora(tabHora),
      m_Fabrica([](TabHora* tab, const CHCParam* parametros, int execucao) -> std::unique_ptr<COptimiza> {
          if (parametros && parametros->m_nMetodo == CHCParam::METODO_NEUTRAL_WALK)
              return std::make_unique<CNeutralWalk>(tab, parametros, execucao);
          return std::make_unique<CHillClimbing>(tab, parametros, execucao);
      }) {}

COrvoBatch::~COrvoBatch() = default;

COrvoBatch::ETipoFicheiro COrvoBatch::ClassificaFicheiro(const QString& linhaComando, QString* erro) {
    const QString caminho = CaminhoFicheiro(linhaComando);
    auto invalido = [&](const QString& texto) {
        if (erro)
            *erro = texto;
        return ETipoFicheiro::Invalido;
    };
    if (caminho.isEmpty())
        return ETipoFicheiro::Nenhum;
    const QFileInfo info(caminho);
    const QString nome = Visivel(QDir::toNativeSeparators(caminho));
    // A database this process has open is read only through its connection.
    if (CBasesAbertas::Contem(caminho))
        return invalido(CBasesAbertas::Recusa(nome));
    if (!info.exists())
        return invalido(QStringLiteral("O ficheiro \"%1\" não existe.").arg(nome));
    if (!info.isFile())
        return invalido(QStringLiteral("\"%1\" não é um ficheiro.").arg(nome));
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly))
        return invalido(QStringLiteral("Impossivel abrir o ficheiro \"%1\".").arg(nome));
    const QByteArray inicio = ficheiro.peek(MaxLinha);
    if (inicio.startsWith(QByteArray(CabecalhoSqlite, sizeof CabecalhoSqlite)))
        return ETipoFicheiro::BaseDados;
    QByteArray linha = inicio.left(static_cast<qsizetype>(qstrlen(Chaves[0])) + 3);
    if (linha.startsWith("\xEF\xBB\xBF"))
        linha.remove(0, 3);
    if (linha.startsWith(Chaves[0]))
        return ETipoFicheiro::Lote;
    return invalido(
        QStringLiteral("\"%1\" não é um ficheiro de comandos (primeira linha %2) nem uma base de dados ORVO.")
            .arg(nome, QLatin1String(Chaves[0])));
}

bool COrvoBatch::IsFicheiroBatch(const QString& linhaComando) {
    return ClassificaFicheiro(linhaComando) == ETipoFicheiro::Lote;
}

bool COrvoBatch::LeFicheiro(const QString& linhaComando) {
    m_sErro.clear();
    m_sAviso.clear();
    const QString caminho = CaminhoFicheiro(linhaComando);
    // Read again once the store has its database open: a name that now leads to its files is
    // never opened.
    if (CBasesAbertas::Contem(caminho)) {
        m_sErro = CBasesAbertas::Recusa(Visivel(caminho));
        return false;
    }
    QFile ficheiro(caminho);
    if (caminho.isEmpty() || !ficheiro.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_sErro = QStringLiteral("Impossivel abrir o ficheiro de comandos \"%1\".").arg(Visivel(caminho));
        return false;
    }
    std::array<QString, NumChaves> valores;
    for (int i = 0; i < NumChaves; ++i) {
        const QString chave = QLatin1String(Chaves[static_cast<size_t>(i)]);
        if (ficheiro.atEnd()) {
            m_sErro = QStringLiteral("Ficheiro de comandos incompleto: falta a linha %1 (%2).")
                          .arg(i + 1)
                          .arg(chave);
            return false;
        }
        QByteArray bytes = ficheiro.readLine(MaxLinha + 2);
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.size() > MaxLinha) {
            m_sErro = QStringLiteral("Ficheiro de comandos inválido: a linha %1 tem mais de %2 bytes.")
                          .arg(i + 1)
                          .arg(MaxLinha);
            return false;
        }
        QString linha = QString::fromUtf8(bytes);
        if (i == 0 && linha.startsWith(QChar(0xFEFF)))
            linha.remove(0, 1);
        if (!linha.startsWith(chave)) {
            m_sErro = QStringLiteral("Ficheiro de comandos inválido: a linha %1 não começa por %2")
                          .arg(i + 1)
                          .arg(chave);
            return false;
        }
        valores[static_cast<size_t>(i)] = linha.mid(chave.size());
    }

    // The counts: a number, and at least one run and one neighbour; 0 steps of the initial
    // walk and 0 iterations without improvement keep their meaning.
    struct Contagem {
        int linha;
        int minimo;
        int* destino;
    };
    const Contagem contagens[] = {
        {2, 1, &m_nVezes},       {4, 0, &m_nIterIniciais},
        {9, 1, &m_nNumVizinhos}, {10, 0, &m_nIterSemMelhoria},
        {11, 0, &m_nIterGrasp},
    };
    for (const Contagem& c : contagens) {
        const QString& texto = valores[static_cast<size_t>(c.linha)];
        const QString chave = QLatin1String(Chaves[static_cast<size_t>(c.linha)]);
        const std::optional<int> valor = LeContagem(texto);
        if (!valor) {
            m_sErro = QStringLiteral(
                          "Ficheiro de comandos inválido: linha %1 (%2): \"%3\" não é um número inteiro.")
                          .arg(c.linha + 1)
                          .arg(chave, Visivel(texto.trimmed()));
            return false;
        }
        if (*valor < c.minimo) {
            m_sErro =
                QStringLiteral("Ficheiro de comandos inválido: linha %1 (%2): %3 (tem de ser pelo menos %4).")
                    .arg(c.linha + 1)
                    .arg(chave)
                    .arg(*valor)
                    .arg(c.minimo);
            return false;
        }
        *c.destino = *valor;
    }
    m_sEpocaInicial = SemBrancosIniciais(valores[0]);
    m_sEpocaSaveAs = SemBrancosIniciais(valores[1]);
    m_sAlgoritmo = SemBrancosIniciais(valores[3]);
    m_sVizinhancaInicial = SemBrancosIniciais(valores[5]);
    m_bHeuristica = LeFlag(valores[6]);
    m_nIter = LeInteiro(valores[7]);
    m_sVizinhanca = SemBrancosIniciais(valores[8]);
    m_bCalcularCusto = LeFlag(valores[12]);

    if (m_sEpocaSaveAs.isEmpty()) {
        m_sErro = QStringLiteral("Falta o nome das épocas a gravar (EPOCA_SAVE_AS:).");
        return false;
    }
    // The name becomes the siglas of the new terms ("<name>_<run>") and a file name.
    if (m_sEpocaSaveAs != QLatin1String("NONE")) {
        if (TemControlo(m_sEpocaSaveAs)) {
            m_sErro =
                QStringLiteral("Ficheiro de comandos inválido: o nome das épocas a gravar (EPOCA_SAVE_AS:) "
                               "tem caracteres de controlo.");
            return false;
        }
        const int largura = LarguraSiglaEpoca();
        const QString maisLonga = QStringLiteral("%1_%2").arg(m_sEpocaSaveAs).arg(m_nVezes);
        // Characters, not UTF-16 units: a letter outside the basic plane is one character.
        if (maisLonga.toUcs4().size() > largura) {
            m_sErro =
                QStringLiteral("Ficheiro de comandos inválido: o nome das épocas a gravar (EPOCA_SAVE_AS:) é "
                               "demasiado longo: \"%1\" tem mais de %2 caracteres.")
                    .arg(Visivel(maisLonga))
                    .arg(largura);
            return false;
        }
    }
    // A hill climbing with an unknown method or procedure would run and change nothing: the
    // file is refused instead of reporting such a run as done. The method is "HC_" and one digit,
    // blanks around allowed: "HC_3x" is no method 3.
    if (m_sAlgoritmo.contains(QLatin1String("HC_"))) {
        const QString metodoTexto = m_sAlgoritmo.trimmed();
        const int metodo = metodoTexto.size() == 4 && metodoTexto.startsWith(QLatin1String("HC_"))
                               ? LeInteiro(metodoTexto.mid(3))
                               : 0;
        if (metodo < CHCParam::METODO_ALEATORIO_DESCIDA || metodo > CHCParam::METODO_NEUTRAL_WALK) {
            m_sErro =
                QStringLiteral("Algoritmo desconhecido: \"%1\" (HC_1 a HC_6).").arg(Visivel(m_sAlgoritmo));
            return false;
        }
        for (const QString& nome : {m_sVizinhancaInicial, m_sVizinhanca}) {
            if (CAlgoritmoParam::GetProcedimentoIndex(nome) < 0) {
                m_sErro = QStringLiteral("Vizinhança desconhecida: \"%1\".").arg(Visivel(nome));
                return false;
            }
        }
    } else {
        // Any other algorithm runs nothing and saves copies of the initial term: said, not hidden.
        m_sAviso =
            QStringLiteral("Aviso: algoritmo \"%1\" desconhecido: nenhuma optimização é executada; cada "
                           "resultado é uma cópia da época inicial.")
                .arg(Visivel(m_sAlgoritmo));
    }
    return true;
}

bool COrvoBatch::Parse(const QString& linhaComando) {
    if (!LeFicheiro(linhaComando))
        return false;
    const int epocas = ContaEpocasIniciais();
    if (epocas == 0) {
        m_sErro = QStringLiteral("A época inicial \"%1\" não existe.").arg(Visivel(m_sEpocaInicial));
        return false;
    }
    if (epocas > 1) {
        m_sErro = QStringLiteral("A época inicial \"%1\" é ambígua: %2 épocas têm essa sigla.")
                      .arg(Visivel(m_sEpocaInicial))
                      .arg(epocas);
        return false;
    }
    return true;
}

int COrvoBatch::ContaEpocasIniciais() const {
    if (!m_pTabHora)
        return 0;
    int n = 0;
    for (const auto& epoca : m_pTabHora->GetEpocas()) {
        if (epoca && epoca->GetSigla() == m_sEpocaInicial)
            ++n;
    }
    return n;
}

int COrvoBatch::GetNumEpocaInicial() const {
    if (!m_pTabHora)
        return -1;
    for (const auto& epoca : m_pTabHora->GetEpocas()) {
        if (epoca && epoca->GetSigla() == m_sEpocaInicial)
            return epoca->GetNumEpoca();
    }
    return -1;
}

void COrvoBatch::SetupHillClimbing() {
    m_Parametros = std::make_unique<CHCParam>();
    m_Parametros->m_nMetodo = LeInteiro(m_sAlgoritmo.mid(3));
    m_Parametros->m_nIterIniciais = m_nIterIniciais;
    m_Parametros->AddProcedimento(CAlgoritmoParam::GetProcedimentoIndex(m_sVizinhanca));
    m_Parametros->m_bHeuristicaInicial = m_bHeuristica;
    m_Parametros->m_nVizinhos = m_nNumVizinhos;
    m_Parametros->m_nIterSemMelhoriaHC = m_nIterSemMelhoria;
    m_Parametros->m_nProcedimentoInicial = CAlgoritmoParam::GetProcedimentoIndex(m_sVizinhancaInicial);
    m_Parametros->m_nArranques = m_nIterGrasp;
    m_Parametros->m_bCustoIntegral = m_bCalcularCusto;
}

QString COrvoBatch::SiglaOcupada() const {
    CADODatabase* db = m_pTabHora->GetDatabase();
    if (!db || m_sEpocaSaveAs == QLatin1String("NONE"))
        return QString();
    const double hoje = std::floor(CDateTime::GetCurrentTime().GetOleDate());
    // The terms of today named "<name>_" and anything, compared as the Sigla column compares
    // (NOCASE); the rest must be one of the run numbers, written as SaveResult writes it.
    const QString prefixo = m_sEpocaSaveAs + QLatin1Char('_');
    CADORecordset rs(db);
    rs.Open(QStringLiteral("SELECT NumEpoca, Sigla FROM Epocas WHERE Data_Inicio = ? AND "
                           "substr(Sigla, 1, ?) = ? COLLATE NOCASE"),
            {hoje, static_cast<int>(prefixo.toUcs4().size()), prefixo});
    for (; !rs.IsEof(); rs.MoveNext()) {
        long numero = 0;
        QString sigla;
        rs.GetFieldValueLong(0, numero);
        rs.GetFieldValueString(1, sigla);
        const QString resto = sigla.mid(prefixo.size());
        bool ok = false;
        const int execucao = resto.toInt(&ok);
        if (!ok || execucao < 1 || execucao > m_nVezes || QString::number(execucao) != resto)
            continue;
        if (std::find(m_EpocasCriadas.begin(), m_EpocasCriadas.end(), numero) == m_EpocasCriadas.end())
            return sigla;
    }
    return QString();
}

bool COrvoBatch::SerieLivre(int execucao) {
    try {
        const QString ocupada = SiglaOcupada();
        if (ocupada.isEmpty())
            return true;
        if (execucao == 0) {
            ShowErrorBox(QStringLiteral("A época \"%1\" já existe com a data de hoje:").arg(Visivel(ocupada)),
                         QStringLiteral("nenhuma execução foi feita."));
        } else {
            m_bSerieAlheia = true;
            ShowErrorBox(QStringLiteral("A época \"%1\" já existe com a data de hoje, gravada por outro:")
                             .arg(Visivel(ocupada)),
                         QStringLiteral("a execução %1 não foi gravada e o lote pára.").arg(execucao));
        }
    } catch (const CADOException& e) {
        ShowErrorBox(QStringLiteral("Erro na base de dados:"), e.GetErrorMessage());
    }
    return false;
}

bool COrvoBatch::Run() {
    if (!m_pTabHora)
        return false;
    m_EpocasCriadas.clear();
    m_SiglasCriadas.clear();
    m_bSerieAlheia = false;
    // A name already taken would only be found when the first result is saved, after the whole
    // optimisation: the whole series is looked for before anything runs. Each save checks again,
    // in its own transaction, for a batch that takes a name of the series meanwhile.
    if (!SerieLivre(0))
        return false;
    if (m_sAlgoritmo.contains(QLatin1String("HC_")))
        SetupHillClimbing();
    else
        CTrcLogger::Log(2, "COrvoBatch::Run(): algoritmo \"%s\": nenhuma optimização",
                        qPrintable(Visivel(m_sAlgoritmo)));
    if (!Reset())
        return false;
    bool ok = true;
    for (int i = 1; i <= m_nVezes; ++i) {
        if (!RunOnce(i))
            ok = false;
        if (!SaveResult(i))
            ok = false;
        if (m_bSerieAlheia)
            break;
    }
    return ok;
}

bool COrvoBatch::Reset() {
    const int numEpoca = GetNumEpocaInicial();
    if (numEpoca < 0) {
        ShowErrorBox(QStringLiteral("A época inicial não existe:"), m_sEpocaInicial);
        return false;
    }
    m_pTabHora->AbreEpoca(numEpoca);
    const TEpoca* epoca = m_pTabHora->GetEpoca();
    if (!epoca || epoca->GetNumEpoca() != numEpoca || !m_pTabHora->GetSolucao()) {
        ShowErrorBox(QStringLiteral("Impossivel abrir a época"), m_sEpocaInicial);
        return false;
    }
    // Every run starts from the lessons stored for the initial term.
    m_pTabHora->RecarregaAulas();
    return true;
}

bool COrvoBatch::RunOnce(int execucao) {
    if (!m_Parametros)
        return true;
    return RunHillClimbing(execucao);
}

bool COrvoBatch::RunHillClimbing(int execucao) {
    std::unique_ptr<COptimiza> optimizador =
        m_Fabrica ? m_Fabrica(m_pTabHora, m_Parametros.get(), execucao) : nullptr;
    if (!optimizador) {
        ShowErrorBox(QStringLiteral("Impossivel executar a optimização."), m_sAlgoritmo);
        return false;
    }
    optimizador->SetSemente(m_Semente);
    optimizador->SetModo(COptimiza::MODO_ITERATIVO);
    optimizador->Start();
    optimizador->WaitFimExecucao();
    if (optimizador->IsFalhada()) {
        ShowErrorBox(QStringLiteral("A execução %1 da optimização falhou.").arg(execucao));
        return false;
    }
    CTrcLogger::Log(2, "COrvoBatch::RunHillClimbing(): execução %d terminada (semente %u)", execucao,
                    optimizador->GetSementeUsada());
    return true;
}

bool COrvoBatch::SaveResult(int execucao) {
    if (m_sEpocaSaveAs == QLatin1String("NONE"))
        return true;
    const QString sigla = QStringLiteral("%1_%2").arg(m_sEpocaSaveAs).arg(execucao);
    const double hoje = std::floor(CDateTime::GetCurrentTime().GetOleDate());
    const int numEpoca = m_pTabHora->GravaSolucaoNovaEpoca(GetNumEpocaInicial(), sigla, hoje,
                                                           [this, execucao] { return SerieLivre(execucao); });
    bool ok = numEpoca >= 0;
    if (ok) {
        m_EpocasCriadas.push_back(numEpoca);
        m_SiglasCriadas << sigla;
    }
    if (!ok)
        ShowErrorBox(QStringLiteral("O resultado da execução %1 não foi gravado na época").arg(execucao),
                     sigla);
    if (!Reset())
        ok = false;
    if (numEpoca >= 0)
        RenomeiaEstatisticas(sigla);
    return ok;
}

// The statistics of the run saved in "Orvo.dat" follow the term they belong to; the name is made
// a plain file name of the current directory, whatever the batch file said.
void COrvoBatch::RenomeiaEstatisticas(const QString& sigla) {
    const QString dat = QDir::current().filePath(QStringLiteral("Orvo.dat"));
    const QString nome = MakeValidFileName(QStringLiteral("Orvo%1.dat").arg(sigla));
    // Both names are the program's own working files: neither may be a database's file (the open
    // one's or another school's, which the rename would take away from its log or put the
    // statistics in place of), a link or anything but a regular file.
    for (const QString& caminho : {dat, QDir::current().filePath(nome)}) {
        const QString recusa = CBasesAbertas::RecusaTrabalho(caminho);
        if (!recusa.isEmpty()) {
            CTrcLogger::Log(3, "COrvoBatch::SaveResult(): %s", qPrintable(recusa));
            return;
        }
    }
    if (!QFileInfo::exists(dat)) {
        CTrcLogger::Log(2, "COrvoBatch::SaveResult(): \"Orvo.dat\" não existe; nada a renomear");
    } else if (!QFile::rename(dat, QDir::current().filePath(nome))) {
        CTrcLogger::Log(3, "COrvoBatch::SaveResult(): impossivel renomear \"Orvo.dat\" para \"%s\"",
                        qPrintable(nome));
    }
}

std::optional<int> COrvoBatch::ExecutaLinhaComando(const QString& linhaComando, const QString& pastaDados,
                                                   bool multiUtilizador, const Depois& depois) {
    QString erro;
    switch (ClassificaFicheiro(linhaComando, &erro)) {
    case ETipoFicheiro::Nenhum:
    case ETipoFicheiro::BaseDados:
        return std::nullopt;
    case ETipoFicheiro::Invalido:
        ShowErrorBox(erro);
        return 2;
    case ETipoFicheiro::Lote:
        break;
    }
    // A bad file is refused before any database is opened.
    COrvoBatch leitura(nullptr);
    if (!leitura.LeFicheiro(linhaComando)) {
        ShowErrorBox(leitura.GetErro());
        return 2;
    }
    try {
        // The batch file is not a database: the store opens the school's default one.
        TabHora tabHora(QString(), pastaDados, multiUtilizador);
        COrvoBatch batch(&tabHora);
        if (!batch.Parse(linhaComando)) {
            ShowErrorBox(batch.GetErro());
            return 2;
        }
        // A batch that saves its results runs only where it can save them: on a file another ORVO
        // holds, or one the user cannot write, it runs nothing. One that saves nothing reads.
        CADODatabase* base = tabHora.GetDatabase();
        if (batch.GetEpocaSaveAs() != QLatin1String("NONE") && base && !base->IsWritable()) {
            ShowErrorBox(
                QStringLiteral("O lote não foi executado: as suas épocas seriam gravadas na base de dados "
                               "\"%1\", que está aberta só para leitura.")
                    .arg(QDir::toNativeSeparators(base->GetDataSource())));
            return 1;
        }
        if (!batch.GetAviso().isEmpty()) {
            CTrcLogger::Log(2, "COrvoBatch: %s", qPrintable(batch.GetAviso()));
            std::fprintf(stderr, "%s\n", qPrintable(batch.GetAviso()));
        }
        if (!batch.Run()) {
            // What the batch did save stays: said, so that nobody runs it again blindly.
            const QStringList& gravadas = batch.GetSiglasCriadas();
            QString texto = QStringLiteral("O lote não foi concluído: nenhuma época foi gravada.");
            if (gravadas.size() == 1)
                texto = QStringLiteral("O lote não foi concluído: 1 época gravada: %1.").arg(gravadas[0]);
            else if (gravadas.size() > 1)
                texto = QStringLiteral("O lote não foi concluído: %1 épocas gravadas: %2.")
                            .arg(gravadas.size())
                            .arg(gravadas.join(QStringLiteral(", ")));
            std::printf("%s\n", qPrintable(texto));
            std::fflush(stdout);
            return 1;
        }
        if (depois)
            depois(&tabHora, batch);
        return 0;
    } catch (const CUserException&) {
        // The store has said why it could not open the database.
        return 1;
    } catch (const CADOException& e) {
        ShowErrorBox(QStringLiteral("Erro na base de dados:"), e.GetErrorMessage());
        return 1;
    }
}
