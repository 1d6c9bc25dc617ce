#include "interchange/ImportacaoXml.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADOTransaction.h"
#include "interchange/ImportNonioAtributos.h"
#include "interchange/ImportNonioAulas.h"
#include "interchange/ImportNonioEntidades.h"
#include "interchange/ImportXmlFile.h"
#include "interchange/ImportXmlTables.h"
#include "interchange/MemoriaImportacao.h"
#include "model/Epoca.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

#include <array>
#include <memory>

namespace {

// The SiGES-DIGITALIS files in reading order: institution timetable, teachers, classes, rooms,
// subjects, courses, course plans.
constexpr std::array<int, 7> kOrdemDigitalis = {0, 3, 4, 1, 2, 5, 6};

using Leitor = bool (CImportXmlFile::*)(std::vector<BugData>&);

Leitor LeitorDigitalis(int slot) {
    static const std::array<Leitor, 7> leitores = {&CImportXmlFile::ReadXmlHorarioInstituicao,
                                                   &CImportXmlFile::ReadXmlSalas,
                                                   &CImportXmlFile::ReadXmlDisciplinas,
                                                   &CImportXmlFile::ReadXmlDocentes,
                                                   &CImportXmlFile::ReadXmlTurmas,
                                                   &CImportXmlFile::ReadXmlCursos,
                                                   &CImportXmlFile::ReadXmlPlanosCursos};
    return leitores[static_cast<size_t>(slot)];
}

QString Ficheiro(const QStringList& ficheiros, int slot) {
    return slot < ficheiros.size() ? ficheiros[slot].trimmed() : QString();
}

void MostraErroLeitura(const QString& ficheiro, const QString& erro) {
    ShowErrorBox(QStringLiteral("Erro na leitura do ficheiro XML: %1. ").arg(ficheiro), erro, QString());
}

} // namespace

CImportacaoXml::CImportacaoXml(TabHora* tab, EPlataforma plataforma)
    : m_pTab(tab), m_ePlataforma(plataforma) {}

QString CImportacaoXml::GetNomePlataforma() const {
    return m_ePlataforma == Digitalis ? QStringLiteral("SiGES-DIGITALIS") : QStringLiteral("NONIO");
}

QString CImportacaoXml::GetTituloLongo() const {
    return QStringLiteral("Erros de importação da plataforma %1").arg(GetNomePlataforma());
}

QString CImportacaoXml::GetTituloCurto() const {
    return QStringLiteral("Erros de importação de %1").arg(GetNomePlataforma());
}

bool CImportacaoXml::Confirma(const TEpoca* epoca) const {
    if (!epoca)
        return false;
    // NONIO empties the term, and a consolidated term refuses every change.
    if (m_ePlataforma == Nonio && epoca->IsConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel Alterar. "), QStringLiteral("Época Consolidada."), QString());
        return false;
    }
    return AskQuestionBox(QStringLiteral("Vai apagar o conteúdo da época %1.\nDeseja Continuar ?")
                              .arg(epoca->GetSigla()),
                          QStringLiteral("Importação de %1").arg(GetNomePlataforma()), MB_YESNO,
                          MB_ICONQUESTION) == IDYES;
}

bool CImportacaoXml::Importa(TEpoca* epoca, const QStringList& ficheiros, std::vector<BugData>& erros) {
    if (!m_pTab || !epoca || !m_pTab->GetDatabase())
        return false;
    return m_ePlataforma == Digitalis ? ImportaDigitalis(epoca, ficheiros, erros)
                                      : ImportaNonio(epoca, ficheiros, erros);
}

bool CImportacaoXml::PreparaTabelas(const TEpoca* epoca) const {
    CImportXmlTables tabelas(m_pTab);
    if (!tabelas.IsCreated() && !tabelas.Create()) {
        ShowErrorBox(QStringLiteral("Erro ao criar as tabelas para a importação da plataforma %1!")
                         .arg(GetNomePlataforma()),
                     QString(), QString());
        return false;
    }
    return tabelas.DeleteRecordsXmlTables(epoca);
}

bool CImportacaoXml::ImportaDigitalis(TEpoca* epoca, const QStringList& ficheiros,
                                      std::vector<BugData>& erros) {
    // Every file read before anything is written.
    std::vector<std::pair<int, std::unique_ptr<CImportXmlFile>>> lidos;
    for (int slot : kOrdemDigitalis) {
        const QString nome = Ficheiro(ficheiros, slot);
        if (nome.isEmpty())
            continue;
        auto ficheiro = std::make_unique<CImportXmlFile>(m_pTab, epoca, false);
        if (!ficheiro->LoadXmlFile(nome))
            return false;
        lidos.emplace_back(slot, std::move(ficheiro));
    }
    std::vector<BugData> novos;
    try {
        CADOTransaction transaccao(m_pTab->GetDatabase());
        if (!PreparaTabelas(epoca))
            return false;
        for (auto& [slot, ficheiro] : lidos) {
            try {
                if (!((*ficheiro).*LeitorDigitalis(slot))(novos)) {
                    MostraErroLeitura(ficheiro->GetNomeFicheiro(), ficheiro->GetLastError());
                    return false;
                }
            } catch (const CImportInterrompida& e) {
                MostraErroLeitura(ficheiro->GetNomeFicheiro(), e.texto);
                return false;
            }
        }
        transaccao.Commit();
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        CTrcLogger::Log(3, "CImportacaoXml::ImportaDigitalis(): %s",
                        e.GetErrorMessage().toUtf8().constData());
        return false;
    }
    erros.insert(erros.end(), novos.begin(), novos.end());
    return true;
}

bool CImportacaoXml::ImportaNonio(TEpoca* epoca, const QStringList& ficheiros, std::vector<BugData>& erros) {
    CMemoriaImportacao memoria(m_pTab);
    std::array<std::unique_ptr<CImportNonio>, FicheirosNonio> leitores = {
        std::make_unique<CImportNonioAtributos>(m_pTab, epoca, &memoria),
        std::make_unique<CImportNonioEntidades>(m_pTab, epoca, &memoria),
        std::make_unique<CImportNonioAulas>(m_pTab, epoca, &memoria)};
    std::array<bool, FicheirosNonio> nomeados{};
    for (int slot = 0; slot < FicheirosNonio; ++slot) {
        const QString nome = Ficheiro(ficheiros, slot);
        nomeados[static_cast<size_t>(slot)] = !nome.isEmpty();
        if (!nome.isEmpty() && !leitores[static_cast<size_t>(slot)]->Carrega(nome))
            return false;
    }

    const int numEpoca = epoca->GetNumEpoca();
    const bool corrente =
        m_pTab->GetEpoca() && m_pTab->GetEpoca()->GetNumEpoca() == numEpoca && m_pTab->GetSolucao();
    std::vector<BugData> novos;
    bool feito = false;
    try {
        CADOTransaction transaccao(m_pTab->GetDatabase());
        // Each step shows its own failure.
        bool ok = PreparaTabelas(epoca) && m_pTab->ApagaTabelasEpoca(numEpoca, false);
        if (ok && corrente) {
            // The open term's model, now empty but for its rooms: the readers fill it.
            m_pTab->ConstroiModelo(numEpoca);
        }
        for (int slot = 0; ok && slot < FicheirosNonio; ++slot) {
            if (!nomeados[static_cast<size_t>(slot)])
                continue;
            CImportNonio& leitor = *leitores[static_cast<size_t>(slot)];
            try {
                ok = leitor.Le(novos);
            } catch (const CImportInterrompida& e) {
                MostraErroLeitura(leitor.GetNomeFicheiro(), e.texto);
                ok = false;
            }
        }
        if (ok) {
            transaccao.Commit();
            feito = true;
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        CTrcLogger::Log(3, "CImportacaoXml::ImportaNonio(): %s", e.GetErrorMessage().toUtf8().constData());
    }
    if (!feito) {
        if (corrente) {
            // The timetables of the import's solution point at records about to go.
            m_pTab->LimpaCmdHorario();
            m_pTab->ApagaSolucao();
        }
        memoria.Repoe();
        if (corrente)
            m_pTab->ConstroiModelo(numEpoca);
        return false;
    }
    memoria.Esquece();
    // The classes, teachers and rooms of the import with the term's breaks, lunch window and
    // modules, as a fresh load of the term gives them.
    if (corrente)
        m_pTab->ConstroiModelo(numEpoca);
    erros.insert(erros.end(), novos.begin(), novos.end());
    return true;
}
