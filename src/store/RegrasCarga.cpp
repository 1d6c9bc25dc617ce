/*
 * Judges the lesson count, weekly hours and lesson lengths of an assignment against the days and
 * hours of a term. The Defeito methods take raw table values and return an empty text when all is
 * well; CampoRecusado takes typed numbers and names the first field refused. Both share the same
 * upper limits, but a loaded count or hours may be 0 while typed ones must be above it.
 */
#include "store/RegrasCarga.h"

#include "db/ADOValue.h"
#include "model/Epoca.h"
#include "store/TemposAtribuicao.h"

#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The number a value holds: NULL is 0; a text counts only when it spells a number (a text that
// the file keeps in a numeric column is not one).
bool Numero(const QVariant& valor, double& numero) {
    if (CADOValue::IsNull(valor)) {
        numero = 0.0;
        return true;
    }
    if (valor.metaType().id() == QMetaType::QString) {
        bool ok = false;
        // The C locale reads a dot as the decimal point whatever the system language. It also
        // accepts inf and nan, hence the finite test.
        numero = QLocale::c().toDouble(valor.toString().trimmed(), &ok);
        return ok && std::isfinite(numero);
    }
    return CADOValue::ToDouble(valor, numero) && std::isfinite(numero);
}

bool Inteiro(const QVariant& valor, double& numero) {
    // Numero must run first, as it fills the number tested after it. 3.0 passes and 2.5 does not;
    // the bound keeps the value within an int.
    return Numero(valor, numero) && numero == std::floor(numero) && std::fabs(numero) <= INT_MAX;
}

double TemposSemana(const TEpoca& epoca) {
    // Widened before multiplying, so the product cannot overflow an int.
    return static_cast<double>(epoca.GetNumero_Dias()) * epoca.GetNumero_Horas();
}

QString Defeito(const char* texto, const QVariant& valor) {
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(texto), CRegrasCarga::Texto(valor));
}

// The rules both the load and the values typed for an assignment are judged by.
bool AulasCabem(double n, const TEpoca& epoca) {
    return n >= 0.0 && n <= TemposSemana(epoca);
}

bool HorasCabem(double horas, const TEpoca& epoca) {
    // The time units of the week's hours, as the assignment counts them.
    const double temposHora = CRegrasCarga::DefeitoTemposHora(epoca).isEmpty() ? epoca.GetTempos_Hora() : 1.0;
    // Rounds to the nearest unit. With 5 days of 10 hours and 2 units an hour the limit is 50:
    // 25.2 hours give 50.4, so 50, and fit; 25.25 give 50.5, so 51, and do not. An invalid
    // Tempos_Hora counts as 1.
    return std::isfinite(horas) && horas >= 0.0 &&
           std::floor(horas * temposHora + 0.5) <= TemposSemana(epoca);
}

bool DuracaoCabe(double duracao, const TEpoca& epoca) {
    // A lesson lies within one day, so the limit is the hours of a day, not of the week.
    return duracao >= 0.0 && duracao <= epoca.GetNumero_Horas();
}

} // namespace

QString CRegrasCarga::DefeitoTemposHora(const TEpoca& epoca) {
    const double tempos = epoca.GetTempos_Hora();
    if (IsTemposHoraValido(tempos, epoca.GetNumero_Dias(), epoca.GetNumero_Horas()))
        return QString();
    return Defeito("Tempos_Hora inválido", tempos);
}

double CRegrasCarga::MaxTemposHora(int dias, int horas) {
    // At least 1, so that one unit an hour stays valid even for a term with no days or hours.
    return std::max(1.0, static_cast<double>(dias) * horas);
}

bool CRegrasCarga::IsTemposHoraValido(double tempos, int dias, int horas) {
    return std::isfinite(tempos) && tempos > 0.0 && tempos <= MaxTemposHora(dias, horas);
}

QString CRegrasCarga::DefeitoAtribuicao(const QVariant& divisao, const QVariant& numAulas,
                                        const QVariant& horasMax, const TEpoca& epoca) {
    double n = 0.0;
    // The division only has to be whole; it has no range. NULL reads as 0 and passes all three
    // tests.
    if (!Inteiro(divisao, n))
        return Defeito("divisão inválida", divisao);
    if (!Inteiro(numAulas, n) || !AulasCabem(n, epoca))
        return Defeito("número de aulas inválido", numAulas);
    if (!Numero(horasMax, n) || !HorasCabem(n, epoca))
        return Defeito("horas semanais inválidas", horasMax);
    return QString();
}

QString CRegrasCarga::DefeitoDuracao(const QVariant& duracao, const TEpoca& epoca) {
    double n = 0.0;
    if (!Inteiro(duracao, n) || !DuracaoCabe(n, epoca))
        return Defeito("duração de aula inválida", duracao);
    return QString();
}

CRegrasCarga::ECampo CRegrasCarga::CampoRecusado(long long numAulas, double horas,
                                                 const std::vector<unsigned>& duracoes, const TEpoca& epoca) {
    if (numAulas < 1 || !AulasCabem(static_cast<double>(numAulas), epoca))
        return ECampo::NumAulas;
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(horas > 0.0) || !HorasCabem(horas, epoca))
        return ECampo::Horas;
    return DuracoesCabem(duracoes, epoca) ? ECampo::Nenhum : ECampo::Duracao;
}

bool CRegrasCarga::DuracoesCabem(const std::vector<unsigned>& duracoes, const TEpoca& epoca) {
    // An empty list passes, which the overload below uses to test count and hours alone.
    return std::all_of(duracoes.begin(), duracoes.end(),
                       [&epoca](unsigned d) { return DuracaoCabe(d, epoca); });
}

CRegrasCarga::ECampo CRegrasCarga::CampoRecusado(long long numAulas, double horas, const TEpoca& epoca) {
    // The durations are made only for a count the week holds.
    const ECampo campo = CampoRecusado(numAulas, horas, {}, epoca);
    if (campo != ECampo::Nenhum)
        return campo;
    // The count has passed the week's limit by now, so it can be narrowed to int.
    return CampoRecusado(numAulas, horas,
                         DuracoesAulas(epoca.GetTempos_Hora(), horas, static_cast<int>(numAulas)), epoca);
}

bool CRegrasCarga::IsInteiro(const QVariant& valor) {
    double n = 0.0;
    return Inteiro(valor, n);
}

QString CRegrasCarga::Texto(const QVariant& valor) {
    // Text is shown as stored, so a message quotes exactly what was refused.
    if (valor.metaType().id() == QMetaType::QString)
        return valor.toString();
    double n = 0.0;
    if (!Numero(valor, n))
        return valor.toString();
    // Fifteen digits hide binary rounding: 0.1 shows as 0.1, and 3.0 as 3.
    return QLocale::c().toString(n, 'g', 15);
}
