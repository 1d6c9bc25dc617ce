// Record checks before an insert or an update: one error box at most, the answer a CodigoValidacao.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/DbUtil.h"
#include "model/Categ.h"
#include "model/Curso.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "model/TSala.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/DateTime.h"
#include "platform/MessageHandler.h"
#include "store/CodigoValidacao.h"
#include "store/ProcuraChave.h"
#include "store/RegrasCarga.h"

#include <algorithm>
#include <functional>

namespace {

const QString ImpossivelAlterar = QStringLiteral("Impossivel Alterar. ");
const QString ErroPesquisa = QStringLiteral("Erro na pesquisa das tabelas relacionadas.\n");

// A refused field: the code's text and the field's template.
int Recusa(int codigo, const QString& campo) {
    // The code picks the wording and the caller names the field. Handing the code back lets a
    // check show the box and stop in a single return statement, which is how a check keeps to one
    // box at most.
    ShowErrorBox(TextoValidacao(codigo), campo, QString());
    return codigo;
}

// The prefix tells the two uses apart, an insert or an update, and the key shown is the new one
// that was refused, not the record's present one.
int ChaveExiste(const QString& prefixo, const QString& chave) {
    ShowErrorBox(TextoValidacao(VALIDACAO_CHAVE_EXISTE), prefixo, chave);
    return VALIDACAO_CHAVE_EXISTE;
}

// Answers the general VALIDACAO_ERRO, the same as a failed search does, so a caller can't tell a
// record in use from a database failure by the code; the difference is in the box alone.
int EmUsoAlterar() {
    ShowErrorBox(ImpossivelAlterar, QStringLiteral("Registo utilizado noutras tabelas."), QString());
    return VALIDACAO_ERRO;
}

// Turns a database exception into a refusal: when the related tables can't be searched, the change
// is refused rather than let through unchecked.
int ErroBaseDados(const QString& prefixo, const CADOException& e) {
    ShowErrorBox(prefixo, ErroPesquisa, e.GetErrorMessage());
    return VALIDACAO_ERRO;
}

// The room-type columns of Disciplinas, by lesson type.
const char* const ColunasTipoSala[8] = {
    "Tipo_Sala_Teorica",   "Tipo_Sala_Pratica", "Tipo_Sala_Teorica_Pratica", "Tipo_Sala_Laboratorio",
    "Tipo_Sala_Seminario", "Tipo_Sala_Estagio", "Tipo_Sala_Tutorial",        "Tipo_Sala_Campo"};

// The templates of the six later lesson kinds (theoretical-practical to field work).
const char* const CamposTipoSala[6] = {
    "Teo./Pra.: <Tipo Sala Teórica/Prática>", "Laboratório: <Tipo Sala Laboratório>",
    "Seminário: <Tipo Sala Seminário>",       "Estágio: <Tipo Sala Estágio>",
    "Tutorial: <Tipo Sala Tutorial>",         "Trabalho Campo: <Tipo Sala Trabalho Campo>"};

// A subject has lessons of a kind: its flag for theoretical and practical, a room type for the others.
bool TemTipoAula(const Disciplina* d, int codigo) {
    // Lesson type codes start at 1, while the arrays of room types start at 0, so code 4 here goes
    // with index 3 of a TiposSalaDisciplina. Theoretical and practical have flags of their own;
    // for codes 3 to 8 the room type itself is the sign that the subject has such lessons.
    if (codigo == 1)
        return d->GetTeorica() != 0;
    if (codigo == 2)
        return d->GetPratica() != 0;
    return d->GetTipoSala(codigo) != nullptr;
}

// Whether a room type is named by any of the eight room-type columns of a subject.
QString SqlTipoSalaEmDisciplinas() {
    // Joins the columns as "Tipo_Sala_Teorica=? OR Tipo_Sala_Pratica=? OR ...", which leaves eight
    // placeholders. The caller must bind the same sigla eight times, once for each column, and a
    // column added to the table needs one more value there.
    QStringList partes;
    for (const char* c : ColunasTipoSala)
        partes << QStringLiteral("%1=?").arg(QLatin1String(c));
    return QStringLiteral("SELECT Sigla FROM Disciplinas WHERE ") + partes.join(QStringLiteral(" OR "));
}

// Builds the value list for a statement that compares several columns with one text, since each ?
// takes a value of its own.
QVariantList Repete(const QString& valor, int n) {
    QVariantList v;
    for (int i = 0; i < n; ++i)
        v << valor;
    return v;
}

} // namespace

// Tells whether the statement finds a row, without reading it: a recordset just opened stands at
// its beginning mark only when it is empty. A null db means the store's own connection. Exceptions
// are not caught here, so the checks that call this do so inside a try, or pass the exception on
// to a caller that has one.
bool TabHora::HaLinhas(const QString& sql, const QVariantList& valores, CADODatabase* db) const {
    CADORecordset rs(db ? db : BD());
    rs.Open(sql, valores);
    return !rs.IsBof();
}

// Shared by the insert and the update of a term. It looks at the sigla and the date alone; whether
// another term already has them is left to the two callers, which word that refusal differently.
int TabHora::ValidaDataEpoca(const QString& sigla, int ano, int mes, int dia) const {
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Sigla: <Época>"));
    if (dia < 1 || dia > 31)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("Data: <Dia>"));
    if (mes < 1 || mes > 12)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("Data: <Mês>"));
    if (ano <= 0)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("Data: <Ano>"));
    // The range checks above let 31 through for any month, so 31/2 gets this far. It is refused
    // whether the date class marks it invalid or rolls it over into March, because the parts read
    // back must equal the ones given.
    const CDateTime data(ano, mes, dia);
    if (!data.IsValid() || data.GetYear() != ano || data.GetMonth() != mes || data.GetDay() != dia)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("Data Inválida."));
    return VALIDACAO_OK;
}

// Covers indexes 2 to 7, the six kinds without a flag. An empty name is accepted and means the
// subject has no lessons of that kind; a name is refused only when no such room type exists.
// Indexes 0 and 1 depend on the theoretical and practical flags, so the callers check them.
int TabHora::ValidaTiposSalaDisciplina(const TiposSalaDisciplina& tipos) const {
    for (int k = 2; k < 8; ++k) {
        // The field texts start at the third kind, hence k - 2: an unknown type in tipos[3] is
        // reported with CamposTipoSala[1], the laboratory one.
        if (!tipos[k].isEmpty() && !GetTipoSala(tipos[k]))
            return Recusa(VALIDACAO_CAMPO_VAZIO, QString::fromUtf8(CamposTipoSala[k - 2]));
    }
    return VALIDACAO_OK;
}

// Refuses a subject group's insert or change when one of its assignments already has lessons
// stored in the present term. It asks the database, so lessons placed in memory and not yet saved
// don't count. It stops at the first assignment found, which keeps to one box, and an empty list
// passes.
int TabHora::ValidaAulasGrupo(const std::vector<DiscAtrib*>& discs, const QString& prefixo) {
    const int numEpoca = m_pEpoca ? m_pEpoca->GetNumEpoca() : 0;
    try {
        for (const DiscAtrib* d : discs) {
            if (!d)
                continue;
            // An assignment's lessons are found by term, class, subject, lesson type and shift
            // together; leaving the shift out would let the lessons of one shift block a group
            // made of another.
            if (HaLinhas(QStringLiteral("SELECT Disciplina FROM Aulas WHERE NumEpoca=? AND Turma=? AND "
                                        "Disciplina=? AND TipoAula=? AND NumTurno=?"),
                         {numEpoca, d->GetTurma() ? d->GetTurma()->GetNome() : QString(),
                          d->GetSiglaDisciplina(), d->GetTipoAula().GetSigla(), d->GetNumDivisao()})) {
                ShowErrorBox(prefixo, QStringLiteral("Já existem aulas da disciplina: "), d->GetDescricao());
                return VALIDACAO_ERRO;
            }
        }
    } catch (const CADOException& e) {
        return ErroBaseDados(prefixo, e);
    }
    return VALIDACAO_OK;
}

// Checks a new last term for a record: terms that begin after it must not use the record. No new
// last term, or the same one as before, needs no search. The caller's statement must have the term
// number as its first placeholder, followed by those for valores. Exceptions go to the caller, so
// the call belongs inside its try.
int TabHora::VerificaEpocasPosteriores(const TEpoca* fimActual, const TEpoca* fimNovo, const QString& sql,
                                       const QVariantList& valores) {
    if (!fimNovo || fimNovo == fimActual)
        return VALIDACAO_OK;
    const CDateTime& limite = fimNovo->GetData_Inicio();
    for (const auto& epoca : GetEpocas()) {
        if (!epoca)
            continue;
        const CDateTime& inicio = epoca->GetData_Inicio();
        // Passes over terms that start on or before the new last term's start, and those whose
        // dates can't be compared. With a last term starting on 1/9, another term that starts on
        // 1/9 is not searched, while one starting on 2/9 is.
        if (inicio == limite || !inicio.IsValid() || !limite.IsValid() || !(inicio > limite))
            continue;
        // The term number goes in front of the caller's values to match the order of the
        // placeholders, NumEpoca first.
        if (HaLinhas(sql, QVariantList{epoca->GetNumEpoca()} + valores)) {
            ShowErrorBox(QStringLiteral("Impossivel alterar <Época Final>. "),
                         QStringLiteral("Registo utilizado em épocas mais recentes."), QString());
            return VALIDACAO_ERRO;
        }
    }
    return VALIDACAO_OK;
}

// Inserts ------------------------------------------------------------------------------------------

int TabHora::ValidaInsereCategoria(const QString& sigla, double maxHorasTotal, double maxHorasDia) {
    // The insert checks run from the fields to the key and stop at the first refusal, so the user
    // corrects one field at a time. Both limits must be above zero; 0 is refused too.
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Código: <Categoria>"));
    if (maxHorasDia <= 0)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Horas-Dia>"));
    if (maxHorasTotal <= 0)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Horas-Total>"));
    if (ProcuraChave(GetCategorias(), std::mem_fn(&Categ::GetSigla), sigla))
        return ChaveExiste(QStringLiteral("Impossivel inserir: "), sigla);
    return VALIDACAO_OK;
}

int TabHora::ValidaInsereCurso(const QString& sigla, const QString& codigoXml) {
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Sigla: <Sigla do Curso>"));
    if (codigoXml.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Código: <Código do Curso>"));
    if (ProcuraChave(GetCursos(), std::mem_fn(&CCurso::GetSigla), sigla))
        return ChaveExiste(QStringLiteral("Impossivel inserir: "), sigla);
    return VALIDACAO_OK;
}

// The flags decide whether the first two room types count: with teorica at 0, whatever stands in
// tipos[0] is ignored, and with it set an empty or unknown type is refused. The other six types
// are optional and are checked last, after the key.
int TabHora::ValidaInsereDisciplina(const QString& sigla, int teorica, int pratica,
                                    const TiposSalaDisciplina& tipos, const QString& codigo) {
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Sigla: <Disciplina>"));
    if (codigo.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Código: <Código da disciplina>"));
    if (teorica && !GetTipoSala(tipos[0]))
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Teórica: <Tipo Sala Teórica>"));
    if (pratica && !GetTipoSala(tipos[1]))
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Prática: <Tipo Sala Prática>"));
    if (ProcuraChave(GetDisciplinas(), std::mem_fn(&Disciplina::GetSigla), sigla))
        return ChaveExiste(QStringLiteral("Impossivel inserir: "), sigla);
    return ValidaTiposSalaDisciplina(tipos);
}

// The category must be one that exists, because the lookup has to find it. Contracted hours may be
// 0; only a negative number is refused.
int TabHora::ValidaInsereDocente(const QString& codigo, const QString& categoria, double horasContratadas) {
    if (codigo.isEmpty())
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Código>"));
    if (!GetCategoria(categoria))
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Categoria: <Código Categoria>"));
    if (horasContratadas < 0)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Horas>"));
    if (ProcuraChave(GetProfessores(), std::mem_fn(&Professor::GetCodigo), codigo))
        return ChaveExiste(QStringLiteral("Impossivel inserir: "), codigo);
    return VALIDACAO_OK;
}

int TabHora::ValidaInsereEpoca(const QString& sigla, int ano, int mes, int dia) {
    if (const int r = ValidaDataEpoca(sigla, ano, mes, dia); r != VALIDACAO_OK)
        return r;
    const CDateTime data(ano, mes, dia);
    // Loads the term list when it is still empty.
    GetEpocaPorSigla(sigla);
    // Only the first term of the sigla is the key's: a later term of that sigla and date is left to
    // the creation, which refuses it as a duplicate.
    const auto primeira = std::find_if(GetEpocas().begin(), GetEpocas().end(), [&](const auto& epoca) {
        return epoca && MesmaChave(epoca->GetSigla(), sigla);
    });
    // A term's key is its sigla and start date together: the same sigla on another date passes.
    // The end test comes first, since with a new sigla there is no term to read a date from.
    if (primeira != GetEpocas().end() && (*primeira)->GetData_Inicio() == data)
        return ChaveExiste(QStringLiteral("\nImpossivel inserir: "),
                           QStringLiteral("%1, %2/%3/%4").arg(sigla).arg(dia).arg(mes).arg(ano));
    return VALIDACAO_OK;
}

// Also the second half of the update check, so a rule changed here holds for both.
int TabHora::ValidaInsereEspacamento(const std::vector<DiscAtrib*>& discs, int espacoDias, int espacoHoras) {
    if (discs.empty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("<Disciplinas>"));
    const int dias = m_pEpoca ? m_pEpoca->GetNumero_Dias() : 0;
    // The days go from -1 to one less than the term's: in a term of 5 days, -1 to 4 pass and 5 is
    // refused.
    if (espacoDias < -1 || espacoDias >= dias)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Espaçamento de Dias>"));
    const int horas = m_pEpoca ? m_pEpoca->GetNumHorasMarcadas() : 0;
    // Hours start at 0, not at -1. With no term loaded the limit is 0, so any value is refused
    // here and no spacing can be accepted without a term.
    if (espacoHoras < 0 || espacoHoras >= horas)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Espaçamento de Horas>"));
    return VALIDACAO_OK;
}

// The name is compared with the groups of the solution in memory; with no solution loaded there is
// nothing to compare and that step is skipped. The search for stored lessons comes last, as the
// one step that needs the database.
int TabHora::ValidaInsereGrupoDisc(const QString& nome, int numDisciplinas,
                                   const std::vector<DiscAtrib*>& discs) {
    if (nome.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Sigla: <Nome de Grupo>"));
    if (numDisciplinas <= 0)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Nº de Disciplinas>"));
    if (m_pSolucao && ProcuraChave(m_pSolucao->GetGrupos(), std::mem_fn(&GrupoDisc::GetNome), nome))
        return ChaveExiste(QStringLiteral("Impossivel inserir: "), nome);
    return ValidaAulasGrupo(discs, QStringLiteral("Impossivel Inserir. "));
}

int TabHora::ValidaInsereGrupoDocentes(const QString& codigo) {
    if (codigo.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Código: <Grupo de Docente>"));
    if (ProcuraChave(GetGruposDocentes(), std::mem_fn(&CGrupoDoc::GetCodigo), codigo))
        return ChaveExiste(QStringLiteral("Impossivel inserir: "), codigo);
    return VALIDACAO_OK;
}

// The room type is checked by looking it up, so an empty name and an unknown one get the same
// answer. Capacity starts at 1.
int TabHora::ValidaInsereSala(const QString& sigla, const QString& tipo, int capacidade,
                              const QString& codigo) {
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Sigla: <Sala>"));
    if (!GetTipoSala(tipo))
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Tipo: <Tipo Sala>"));
    if (capacidade < 1)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Capacidade>"));
    if (codigo.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Código: <Código da Sala>"));
    if (ProcuraChave(GetSalas(), std::mem_fn(&Sala::GetSigla), sigla))
        return ChaveExiste(QStringLiteral("Impossivel inserir: "), sigla);
    return VALIDACAO_OK;
}

int TabHora::ValidaInsereTipoSala(const QString& sigla) {
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("\nSigla: <Tipo Sala>"));
    if (ProcuraChave(GetTiposSala(), std::mem_fn(&TSala::GetSigla), sigla))
        return ChaveExiste(QStringLiteral("Impossivel inserir: "), sigla);
    return VALIDACAO_OK;
}

int TabHora::ValidaInsereTurma(const QString& sigla) {
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Sigla: <Turma>"));
    if (ProcuraChave(GetTurmas(), std::mem_fn(&Turma::GetSigla), sigla))
        return ChaveExiste(QStringLiteral("Impossivel inserir: "), sigla);
    return VALIDACAO_OK;
}

// Updates ------------------------------------------------------------------------------------------

int TabHora::ValidaAlteraCategoria(const QString& siglaActual, const QString& sigla, double maxHorasTotal,
                                   double maxHorasDia) {
    // The limits are checked even when the sigla stays the same, which is why the early return
    // comes after them.
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Código: <Categoria>"));
    if (maxHorasDia <= 0)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Horas-Dia>"));
    if (maxHorasTotal <= 0)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Horas-Total>"));
    if (sigla == siglaActual)
        return VALIDACAO_OK;
    if (ProcuraChave(GetCategorias(), std::mem_fn(&Categ::GetSigla), sigla, GetCategoria(siglaActual)))
        return ChaveExiste(QStringLiteral("Impossivel Alterar: "), sigla);
    try {
        // Teachers refer to their category by its sigla, so the search uses the present one: a
        // rename while a teacher has it would leave that teacher with a category that no longer
        // exists.
        if (HaLinhas(QStringLiteral("SELECT Numero FROM Docentes WHERE Categoria=?"), {siglaActual}))
            return EmUsoAlterar();
    } catch (const CADOException& e) {
        return ErroBaseDados(ImpossivelAlterar, e);
    }
    // Not a refusal, and no box has been shown: it tells the caller that the checks passed and
    // that the key itself changes. A caller that takes anything but VALIDACAO_OK as a failure
    // would block valid renames.
    return VALIDACAO_CHAVE_MODIFICADA;
}

int TabHora::ValidaAlteraCurso(const CCurso* curso, const QString& sigla, const QString& codigoXml) {
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Sigla: <Sigla do Curso>"));
    if (codigoXml.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Código: <Código do Curso>"));
    // The key is looked up only when the sigla really changes. A changed sigla still answers
    // VALIDACAO_OK here, unlike the categories and room types, so the caller can't learn of the
    // rename from the code.
    if (curso && sigla != curso->GetSigla() &&
        ProcuraChave(GetCursos(), std::mem_fn(&CCurso::GetSigla), sigla, curso))
        return ChaveExiste(QStringLiteral("Impossivel Alterar: "), sigla);
    return VALIDACAO_OK;
}

int TabHora::ValidaAlteraGrupoDocentes(const CGrupoDoc* grupo, const QString& codigo) {
    if (codigo.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Código: <Grupo de Docente>"));
    // A null group counts as unchanged: the code is then checked for being empty and nothing else,
    // and the answer is VALIDACAO_OK.
    const bool mudou = grupo && codigo != grupo->GetCodigo();
    if (mudou && ProcuraChave(GetGruposDocentes(), std::mem_fn(&CGrupoDoc::GetCodigo), codigo, grupo))
        return ChaveExiste(QStringLiteral("Impossivel Alterar: "), codigo);
    return mudou ? VALIDACAO_CHAVE_MODIFICADA : VALIDACAO_OK;
}

int TabHora::ValidaAlteraTipoSala(const QString& siglaActual, const QString& sigla) {
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Sigla: <Tipo Sala>"));
    // An unchanged sigla ends here, before the searches; otherwise a type that rooms use could not
    // be saved even without a rename.
    if (sigla == siglaActual)
        return VALIDACAO_OK;
    if (ProcuraChave(GetTiposSala(), std::mem_fn(&TSala::GetSigla), sigla, GetTipoSala(siglaActual)))
        return ChaveExiste(QStringLiteral("Impossivel alterar: "), sigla);
    try {
        // Every room-type column of the subjects counts: a type renamed under a laboratory
        // would leave that subject naming a type that is gone.
        if (HaLinhas(QStringLiteral("SELECT Sigla FROM Salas WHERE Tipo=?"), {siglaActual}) ||
            HaLinhas(SqlTipoSalaEmDisciplinas(), Repete(siglaActual, 8)))
            return EmUsoAlterar();
    } catch (const CADOException& e) {
        return ErroBaseDados(ImpossivelAlterar, e);
    }
    return VALIDACAO_CHAVE_MODIFICADA;
}

int TabHora::ValidaAlteraSala(const Sala* sala, const QString& sigla, int capacidade, const TEpoca* epocaFim,
                              const QString& codigo) {
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Sigla: <Sala>"));
    if (capacidade < 1)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Capacidade>"));
    if (codigo.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Código: <Código da Sala>"));
    if (!sala)
        return VALIDACAO_OK;
    // A rename has to pass m_JanelasDetentoras before the key is looked up. Any answer other than
    // 0 stops the check and is handed on as it came, with no box shown from here.
    if (sigla != sala->GetSigla()) {
        if (const int r = m_JanelasDetentoras.ValidaRenomeia(ReferenciasRegistos::Sala))
            return r;
    }
    if (sigla != sala->GetSigla() && ProcuraChave(GetSalas(), std::mem_fn(&Sala::GetSigla), sigla, sala))
        return ChaveExiste(QStringLiteral("Impossivel alterar: "), sigla);
    try {
        // Lessons are searched by the present sigla, the one the stored rows carry, even when a
        // new one was given. The result is the answer of the whole check, so a renamed room that
        // passes gets VALIDACAO_OK and not VALIDACAO_CHAVE_MODIFICADA.
        return VerificaEpocasPosteriores(sala->GetEpocaFim(), epocaFim,
                                         QStringLiteral("SELECT Sala FROM Aulas WHERE NumEpoca=? AND Sala=?"),
                                         {sala->GetSigla()});
    } catch (const CADOException& e) {
        return ErroBaseDados(ImpossivelAlterar, e);
    }
}

int TabHora::ValidaAlteraTurma(const Turma* turma, const QString& sigla, const TEpoca* epocaFim) {
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Sigla: <Turma>"));
    if (!turma)
        return VALIDACAO_OK;
    // The stored rows know the class by this sigla, so both the in-use search and the later-terms
    // search must use it and not the new one.
    const QString actual = turma->GetSigla();
    int resultado = VALIDACAO_OK;
    try {
        if (sigla != actual) {
            if (ProcuraChave(GetTurmas(), std::mem_fn(&Turma::GetSigla), sigla, turma))
                return ChaveExiste(QStringLiteral("Impossivel alterar: "), sigla);
            // There is no term in these searches: an assignment or a prohibition in any term, past
            // ones included, blocks the rename.
            if (HaLinhas(QStringLiteral("SELECT Turma FROM AtribuicaoDisciplinas WHERE Turma=?"), {actual}) ||
                HaLinhas(QStringLiteral("SELECT Turma FROM ProibicaoTurmas WHERE Turma=?"), {actual}))
                return EmUsoAlterar();
            // Kept aside and not returned yet, because the last term still has to be checked.
            // After a rename got this far the class has no assignments at all, so that search can
            // refuse only a class that keeps its sigla.
            resultado = VALIDACAO_CHAVE_MODIFICADA;
        }
        if (const int r = VerificaEpocasPosteriores(
                turma->GetEpocaFim(), epocaFim,
                QStringLiteral("SELECT Turma FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Turma=?"),
                {actual});
            r != VALIDACAO_OK)
            return r;
    } catch (const CADOException& e) {
        return ErroBaseDados(ImpossivelAlterar, e);
    }
    return resultado;
}

int TabHora::ValidaAlteraDocente(const Professor* professor, const QString& codigo, const QString& categoria,
                                 double horasContratadas, const TEpoca* epocaFinal) {
    if (codigo.isEmpty())
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Código>"));
    if (!GetCategoria(categoria))
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Categoria: <Código Categoria>"));
    if (horasContratadas < 0)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Horas>"));
    if (!professor)
        return VALIDACAO_OK;
    // A changed code needs no in-use search here: the assignments below are found by the teacher's
    // number, which this check does not change.
    const bool mudou = codigo != professor->GetCodigo();
    if (mudou && ProcuraChave(GetProfessores(), std::mem_fn(&Professor::GetCodigo), codigo, professor))
        return ChaveExiste(QStringLiteral("Impossivel alterar: "), codigo);
    try {
        // Refuses a last term that would cut off assignments the teacher already has in terms
        // starting after it.
        if (const int r = VerificaEpocasPosteriores(
                professor->GetEpocaFim(), epocaFinal,
                QStringLiteral("SELECT NumDoc FROM AtribuicaoDocentes WHERE NumEpoca=? AND NumDoc=?"),
                {professor->GetNumero()});
            r != VALIDACAO_OK)
            return r;
    } catch (const CADOException& e) {
        return ErroBaseDados(ImpossivelAlterar, e);
    }
    return mudou ? VALIDACAO_CHAVE_MODIFICADA : VALIDACAO_OK;
}

// The date must be a real one before anything else is compared. With a null term that is the whole
// check.
int TabHora::ValidaAlteraEpoca(const TEpoca* epoca, const QString& sigla, int ano, int mes, int dia) {
    if (const int r = ValidaDataEpoca(sigla, ano, mes, dia); r != VALIDACAO_OK)
        return r;
    const CDateTime data(ano, mes, dia);
    if (epoca && sigla != epoca->GetSigla()) {
        GetEpocaPorSigla(sigla);
        // Goes through the whole list, where the insert check stops at the first term of the
        // sigla. The term being changed is told apart by its address and skipped.
        for (const auto& outra : GetEpocas()) {
            if (outra && outra.get() != epoca && MesmaChave(outra->GetSigla(), sigla) &&
                outra->GetData_Inicio() == data)
                return ChaveExiste(QStringLiteral("\nImpossivel alterar: "),
                                   QStringLiteral("%1, %2/%3/%4").arg(sigla).arg(dia).arg(mes).arg(ano));
        }
    }
    // For terms the changed key means the start date. A new sigla on the same date answers
    // VALIDACAO_OK; moving the start from 1/9 to 2/9 answers VALIDACAO_CHAVE_MODIFICADA, whether
    // or not the sigla changes.
    if (epoca && !(epoca->GetData_Inicio() == data))
        return VALIDACAO_CHAVE_MODIFICADA;
    return VALIDACAO_OK;
}

int TabHora::ValidaAlteraEspacamento(const std::vector<DiscAtrib*>& discs, int espacoDias, int espacoHoras) {
    // The insert check would refuse an empty list too, but without the words that say an update
    // failed, so it is caught here first.
    if (discs.empty()) {
        ShowErrorBox(TextoValidacao(VALIDACAO_CAMPO_VAZIO), QStringLiteral("<Disciplinas>"),
                     QStringLiteral("Impossivel alterar"));
        return VALIDACAO_CAMPO_VAZIO;
    }
    return ValidaInsereEspacamento(discs, espacoDias, espacoHoras);
}

int TabHora::ValidaAlteraGrupoDisc(const GrupoDisc* grupo, const QString& nome, int numDisciplinas,
                                   const std::vector<DiscAtrib*>& discs, bool listaAlterada,
                                   bool mesmaSalaAlterada) {
    if (nome.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Nome: <Nome de Grupo>"));
    if (numDisciplinas < 1)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Nº de Disciplinas>"));
    const bool mudou = grupo && nome != grupo->GetNome();
    if (mudou && m_pSolucao &&
        ProcuraChave(m_pSolucao->GetGrupos(), std::mem_fn(&GrupoDisc::GetNome), nome, grupo))
        return ChaveExiste(QStringLiteral("Impossivel alterar: "), nome);
    // Stored lessons block a change only if it touches the list of assignments or the same-room
    // setting. Renaming a group, or changing its number of subjects, passes even when its lessons
    // are already stored.
    if (listaAlterada || mesmaSalaAlterada) {
        if (const int r = ValidaAulasGrupo(discs, ImpossivelAlterar); r != VALIDACAO_OK)
            return r;
    }
    return mudou ? VALIDACAO_CHAVE_MODIFICADA : VALIDACAO_OK;
}

int TabHora::ValidaAlteraDisciplina(const Disciplina* disciplina, const QString& sigla, int teorica,
                                    int pratica, const TiposSalaDisciplina& tipos, const TEpoca* epocaFim,
                                    const QString& codigo) {
    if (sigla.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Sigla: <Disciplina>"));
    if (codigo.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Código: <Código da disciplina>"));
    if (teorica && !GetTipoSala(tipos[0]))
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Teórica: <Tipo Sala Teórica>"));
    if (pratica && !GetTipoSala(tipos[1]))
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Prática: <Tipo Sala Prática>"));
    // With no record to compare with, what remains is what an insert checks, apart from the key.
    if (!disciplina)
        return ValidaTiposSalaDisciplina(tipos);
    const QString actual = disciplina->GetSigla();
    const bool mudou = sigla != actual;
    if (mudou && ProcuraChave(GetDisciplinas(), std::mem_fn(&Disciplina::GetSigla), sigla, disciplina))
        return ChaveExiste(QStringLiteral("Impossivel alterar: "), sigla);
    const QString porTipo =
        QStringLiteral("SELECT Disciplina FROM AtribuicaoDisciplinas WHERE Disciplina=? AND TipoAula=?");
    bool tipoLargado = false;
    try {
        // A rename is refused if the subject is assigned in any term. Once a rename passes this
        // point there are no assignments left to find, so the searches that follow matter for a
        // subject that keeps its sigla.
        if (mudou &&
            HaLinhas(QStringLiteral("SELECT Disciplina FROM AtribuicaoDisciplinas WHERE Disciplina=?"),
                     {actual}))
            return EmUsoAlterar();
        // Dropping the theoretical lessons is refused while a class has an assignment of that
        // type. A subject that had none before, or keeps them, is not searched. The next check
        // does the same for the practical ones.
        if (TemTipoAula(disciplina, 1) && !teorica && HaLinhas(porTipo, {actual, LessonType(1).GetSigla()}))
            return EmUsoAlterar();
        if (TemTipoAula(disciplina, 2) && !pratica && HaLinhas(porTipo, {actual, LessonType(2).GetSigla()}))
            return EmUsoAlterar();
        if (const int r = ValidaTiposSalaDisciplina(tipos); r != VALIDACAO_OK)
            return r;
        // For types 3 to 8 a kind is dropped when the subject has a room type for it now and the
        // new one is empty. For laboratory, k = 4, that means a present type and an empty
        // tipos[3]. Swapping one type for another is not a drop.
        for (int k = 3; k <= 8; ++k) {
            if (!TemTipoAula(disciplina, k) || !tipos[k - 1].isEmpty())
                continue;
            if (HaLinhas(porTipo, {actual, LessonType(k).GetSigla()}))
                return EmUsoAlterar();
            // A kind dropped without assignments is allowed, but it is reported as
            // VALIDACAO_CHAVE_MODIFICADA at the end even when the sigla stays the same. Dropping
            // theoretical or practical lessons does not set this.
            tipoLargado = true;
        }
        if (const int r = VerificaEpocasPosteriores(
                disciplina->GetEpocaFim(), epocaFim,
                QStringLiteral(
                    "SELECT Disciplina FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Disciplina=?"),
                {actual});
            r != VALIDACAO_OK)
            return r;
    } catch (const CADOException& e) {
        return ErroBaseDados(ImpossivelAlterar, e);
    }
    return mudou || tipoLargado ? VALIDACAO_CHAVE_MODIFICADA : VALIDACAO_OK;
}

int TabHora::ValidaAlteraDiscTurma(const DiscAtrib* disc, const QString& siglaDisciplina, int numDivisao,
                                   LessonType tipo, int numAulas, double horas, int numAlunos) {
    if (siglaDisciplina.isEmpty())
        return Recusa(VALIDACAO_CAMPO_VAZIO, QStringLiteral("Código: <Disciplina>"));
    // Shifts and students may be 0, while there must be at least one lesson and more than 0 hours.
    if (numDivisao < 0)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Nº de turnos>"));
    if (numAlunos < 0)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Nº de alunos>"));
    if (numAulas < 1)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Nº de aulas>"));
    if (horas <= 0)
        return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Total de horas>"));
    // Nothing the load would leave out: the lessons and hours within the week, each lesson within a
    // day.
    if (m_pEpoca) {
        // The rules need the term, so they are skipped without one. A lesson count and a lesson
        // length that don't fit are both reported on the number of lessons; total hours have a
        // text of their own.
        switch (CRegrasCarga::CampoRecusado(numAulas, horas, *m_pEpoca)) {
        case CRegrasCarga::ECampo::Horas:
            return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Total de horas>"));
        case CRegrasCarga::ECampo::NumAulas:
        case CRegrasCarga::ECampo::Duracao:
            return Recusa(VALIDACAO_VALOR_IMPOSSIVEL, QStringLiteral("<Nº de aulas>"));
        case CRegrasCarga::ECampo::Nenhum:
            break;
        }
    }
    // Subject and lesson type are what counts as the key here: a change of shift, lessons, hours
    // or students alone ends with VALIDACAO_OK, with no search.
    if (!disc || (siglaDisciplina == disc->GetSiglaDisciplina() && tipo == disc->GetTipoAula()))
        return VALIDACAO_OK;
    try {
        // The shift is left out, so any shift of the new subject and type in this class and term
        // is enough to refuse. If a class has both X theoretical and X practical, the practical
        // one can't be turned into theoretical. The assignment's own row is stored under the old
        // subject and type.
        if (HaLinhas(QStringLiteral("SELECT Disciplina FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND "
                                    "Turma=? AND Disciplina=? AND TipoAula=?"),
                     {m_pEpoca ? m_pEpoca->GetNumEpoca() : 0,
                      disc->GetTurma() ? disc->GetTurma()->GetNome() : QString(), siglaDisciplina,
                      tipo.GetSigla()})) {
            ShowErrorBox(
                TextoValidacao(VALIDACAO_CHAVE_EXISTE),
                QStringLiteral("Impossivel alterar para: %1 -%2").arg(siglaDisciplina, tipo.GetSufixo()),
                QString());
            return VALIDACAO_CHAVE_EXISTE;
        }
    } catch (const CADOException& e) {
        return ErroBaseDados(ImpossivelAlterar, e);
    }
    return VALIDACAO_CHAVE_MODIFICADA;
}
