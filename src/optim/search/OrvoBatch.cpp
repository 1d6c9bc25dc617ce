#include "optim/search/OrvoBatch.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "db/DatabaseSchema.h"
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

#include <array>
#include <cmath>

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

} // namespace

COrvoBatch::COrvoBatch(TabHora* tabHora)
    : m_pTabHora(tabHora),
      m_Fabrica([](TabHora* tab, const CHCParam* parametros, int execucao) -> std::unique_ptr<COptimiza> {
          if (parametros && parametros->m_nMetodo == CHCParam::METODO_NEUTRAL_WALK)
              return std::make_unique<CNeutralWalk>(tab, parametros, execucao);
          return std::make_unique<CHillClimbing>(tab, parametros, execucao);
      }) {}

COrvoBatch::~COrvoBatch() = default;

bool COrvoBatch::IsFicheiroBatch(const QString& linhaComando) {
    const QString caminho = CaminhoFicheiro(linhaComando);
    if (caminho.isEmpty())
        return false;
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString linha = QString::fromUtf8(ficheiro.readLine(256));
    if (linha.startsWith(QChar(0xFEFF)))
        linha.remove(0, 1);
    return linha.startsWith(QLatin1String(Chaves[0]));
}

bool COrvoBatch::Parse(const QString& linhaComando) {
    m_sErro.clear();
    const QString caminho = CaminhoFicheiro(linhaComando);
    QFile ficheiro(caminho);
    if (caminho.isEmpty() || !ficheiro.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_sErro = QStringLiteral("Impossivel abrir o ficheiro de comandos \"%1\".").arg(caminho);
        return false;
    }
    QTextStream entrada(&ficheiro);
    entrada.setEncoding(QStringConverter::Utf8);
    std::array<QString, NumChaves> valores;
    for (int i = 0; i < NumChaves; ++i) {
        const QString chave = QLatin1String(Chaves[static_cast<size_t>(i)]);
        QString linha;
        if (!entrada.readLineInto(&linha)) {
            m_sErro = QStringLiteral("Ficheiro de comandos incompleto: falta a linha %1 (%2).")
                          .arg(i + 1)
                          .arg(chave);
            return false;
        }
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
    m_sEpocaInicial = SemBrancosIniciais(valores[0]);
    m_sEpocaSaveAs = SemBrancosIniciais(valores[1]);
    m_nVezes = LeInteiro(valores[2]);
    m_sAlgoritmo = SemBrancosIniciais(valores[3]);
    m_nIterIniciais = LeInteiro(valores[4]);
    m_sVizinhancaInicial = SemBrancosIniciais(valores[5]);
    m_bHeuristica = LeFlag(valores[6]);
    m_nIter = LeInteiro(valores[7]);
    m_sVizinhanca = SemBrancosIniciais(valores[8]);
    m_nNumVizinhos = LeInteiro(valores[9]);
    m_nIterSemMelhoria = LeInteiro(valores[10]);
    m_nIterGrasp = LeInteiro(valores[11]);
    m_bCalcularCusto = LeFlag(valores[12]);

    if (GetNumEpocaInicial() < 0) {
        m_sErro = QStringLiteral("A época inicial \"%1\" não existe.").arg(m_sEpocaInicial);
        return false;
    }
    if (m_sEpocaSaveAs.isEmpty()) {
        m_sErro = QStringLiteral("Falta o nome das épocas a gravar (EPOCA_SAVE_AS:).");
        return false;
    }
    // A hill climbing with an unknown method or procedure would run and change nothing: the
    // file is refused instead of reporting such a run as done.
    if (m_sAlgoritmo.contains(QLatin1String("HC_"))) {
        const int metodo = LeInteiro(m_sAlgoritmo.mid(3));
        if (metodo < CHCParam::METODO_ALEATORIO_DESCIDA || metodo > CHCParam::METODO_NEUTRAL_WALK) {
            m_sErro = QStringLiteral("Algoritmo desconhecido: \"%1\" (HC_1 a HC_6).").arg(m_sAlgoritmo);
            return false;
        }
        for (const QString& nome : {m_sVizinhancaInicial, m_sVizinhanca}) {
            if (CAlgoritmoParam::GetProcedimentoIndex(nome) < 0) {
                m_sErro = QStringLiteral("Vizinhança desconhecida: \"%1\".").arg(nome);
                return false;
            }
        }
    }
    return true;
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

bool COrvoBatch::NomesLivres() const {
    if (m_sEpocaSaveAs == QLatin1String("NONE"))
        return true;
    CADODatabase* db = m_pTabHora->GetDatabase();
    if (!db)
        return true;
    const double hoje = std::floor(CDateTime::GetCurrentTime().GetOleDate());
    try {
        for (int i = 1; i <= m_nVezes; ++i) {
            const QString sigla = QStringLiteral("%1_%2").arg(m_sEpocaSaveAs).arg(i);
            CADORecordset rs(db);
            rs.Open(QStringLiteral("SELECT COUNT(*) FROM Epocas WHERE Sigla = ? AND Data_Inicio = ?"),
                    {sigla, hoje});
            long n = 0;
            rs.GetFieldValueLong(0, n);
            if (n > 0) {
                ShowErrorBox(QStringLiteral("A época \"%1\" já existe com a data de hoje:").arg(sigla),
                             QStringLiteral("nenhuma execução foi feita."));
                return false;
            }
        }
    } catch (const CADOException& e) {
        ShowErrorBox(QStringLiteral("Erro na base de dados:"), e.GetErrorMessage());
        return false;
    }
    return true;
}

bool COrvoBatch::Run() {
    if (!m_pTabHora)
        return false;
    m_EpocasCriadas.clear();
    // A name already taken would only be found when the first result is saved, after the whole
    // optimisation: it is looked for before anything runs. The save checks again, in its own
    // transaction, for a batch that takes the name meanwhile.
    if (!NomesLivres())
        return false;
    if (m_sAlgoritmo.contains(QLatin1String("HC_")))
        SetupHillClimbing();
    else
        CTrcLogger::Log(2, "COrvoBatch::Run(): algoritmo \"%s\": nenhuma optimização",
                        qPrintable(m_sAlgoritmo));
    if (!Reset())
        return false;
    bool ok = true;
    for (int i = 1; i <= m_nVezes; ++i) {
        if (!RunOnce(i))
            ok = false;
        if (!SaveResult(i))
            ok = false;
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
    const int numEpoca = m_pTabHora->GravaSolucaoNovaEpoca(GetNumEpocaInicial(), sigla, hoje);
    bool ok = numEpoca >= 0;
    if (ok)
        m_EpocasCriadas.push_back(numEpoca);
    if (!ok)
        ShowErrorBox(QStringLiteral("O resultado da execução %1 não foi gravado na época").arg(execucao),
                     sigla);
    if (!Reset())
        ok = false;

    const QString dat = QDir::current().filePath(QStringLiteral("Orvo.dat"));
    if (!QFileInfo::exists(dat)) {
        CTrcLogger::Log(2, "COrvoBatch::SaveResult(): \"Orvo.dat\" não existe; nada a renomear");
    } else if (!QFile::rename(dat, QDir::current().filePath(QStringLiteral("Orvo%1.dat").arg(sigla)))) {
        CTrcLogger::Log(3, "COrvoBatch::SaveResult(): impossivel renomear \"Orvo.dat\" para \"Orvo%s.dat\"",
                        qPrintable(sigla));
    }
    return ok;
}

std::optional<int> COrvoBatch::ExecutaLinhaComando(const QString& linhaComando, const QString& pastaDados,
                                                   bool multiUtilizador, const Depois& depois) {
    if (!IsFicheiroBatch(linhaComando))
        return std::nullopt;
    try {
        // The batch file is not a database: the store opens the school's default one.
        TabHora tabHora(QString(), pastaDados, multiUtilizador);
        COrvoBatch batch(&tabHora);
        if (!batch.Parse(linhaComando)) {
            ShowErrorBox(batch.GetErro());
            return 2;
        }
        if (!batch.Run())
            return 1;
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
