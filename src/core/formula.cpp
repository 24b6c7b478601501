#include "core/formula.h"

#include <cmath>

#include "core/files.h"
#include "core/text.h"

namespace core {

namespace {

const std::string dimletters = "ABCDEFGJOHKR";
const double halfpi = 2.0 * std::atan(1.0);

bool isoperanddigit(char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool issign(char c) { return c == '+' || c == '-'; }

// Every loop of the evaluator consumes text as it goes; the bound only guards against a text
// that a future change makes grow.
std::size_t roundsfor(const std::string& text) { return 4 * text.size() + 64; }

// The arithmetic result as it is put back into the text: at most 5 decimals, no leading zero.
std::string operationtext(double v) { return formatmask(v, "#####.#####"); }

// Arc sine and arc cosine of a ratio, ends included: beyond 1 or -1 the ratio is taken as 1 or
// -1 (a computed ratio a hair outside the range must not make the formula lose its term).
double arcsinratio(double x) { return x >= 1 ? halfpi : x <= -1 ? -halfpi : std::atan(x / std::sqrt(1 - x * x)); }
double arccosratio(double x) { return x >= 1 ? 0.0 : x <= -1 ? 2 * halfpi : std::atan(-x / std::sqrt(1 - x * x)) + halfpi; }

// The first "-" from position 2 on that is a subtraction, not the sign of the number after
// another operator; 0 when none (1-based).
std::size_t firstminusoperator(const std::string& t) {
  for (std::size_t i = 1; i < t.size(); ++i)
    if (t[i] == '-' && t[i - 1] != '>' && t[i - 1] != '+' && t[i - 1] != '-') return i + 1;
  return 0;
}

}  // namespace

std::string formulanumbertext(double x) {
  if (x == 0 || !std::isfinite(x)) return "0";
  std::string s = formatmask(x, "0.000000000000");
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

void applyformulaoperation(std::string& expression, std::size_t q, const std::string& name) {
  const std::size_t n = expression.size();
  if (q < 1 || q > n) return;
  auto at = [&](std::size_t pos) { return expression[pos - 1]; };  // 1-based

  // Left operand: the digits before the operator; at the start of the text whatever stands
  // there (a leading sign) belongs to it.
  std::size_t L = 1;
  double left = 0;
  if (q > 1) {
    std::size_t p = q - 1;
    while (true) {
      if (p == 1) {
        L = 1;
        break;
      }
      if (!isoperanddigit(at(p))) {
        L = p + 1;
        break;
      }
      --p;
    }
    left = val(mid(expression, L, q - L));
  }

  // Right operand: the digits behind the name, a sign directly behind it included, so that
  // "5X-3" multiplies by -3 and "SQRT(-4)" takes the root of -4.
  const std::size_t start = q + name.size();
  std::size_t r = start;
  if (r < n && issign(at(r))) ++r;
  while (r < n && isoperanddigit(at(r))) ++r;
  if (r < n) {
    --r;  // stopped by a character that is not part of the operand
  } else {
    r = n;  // the last character belongs to the operand whatever it is
  }
  double right = r >= start ? val(mid(expression, start, r - q)) : 0.0;

  std::string before = expression.substr(0, L - 1);
  std::string behind = r < n ? expression.substr(r) : std::string();

  std::string result;
  if (name.find("SQRT") != std::string::npos) {
    if (right >= 0) {
      result = formulanumbertext(std::sqrt(right));
    } else {
      playerrorsound();
      result = "0";
    }
  } else if (name.find("ARCTAN") != std::string::npos) {
    result = formulanumbertext(std::atan(right));
  } else if (name.find("ARCSIN") != std::string::npos) {
    result = formulanumbertext(arcsinratio(right));
  } else if (name.find("ARCCOS") != std::string::npos) {
    result = formulanumbertext(arccosratio(right));
  } else if (name.find("TAN") != std::string::npos) {
    result = formulanumbertext(std::tan(right));
  } else if (name.find("SIN") != std::string::npos) {
    result = formulanumbertext(std::sin(right));
  } else if (name.find("COS") != std::string::npos) {
    result = formulanumbertext(std::cos(right));
  } else {
    double v = left;
    if (name == "/") v = right == 0 ? 0.0 : left / right;
    else if (name == "X") v = left * right;
    else if (name == "+") v = left + right;
    else if (name == "-") v = left - right;
    else if (name == ">") v = left > right ? left : right;
    if (!std::isfinite(v)) v = 0;
    result = operationtext(v);
  }
  expression = before + result + behind;
}

double evaluateformulasegment(const dimvalues& dims, const std::string& text, std::size_t first,
                              std::size_t last) {
  if (first < 1) first = 1;
  std::string t = last >= first ? mid(text, first, last - first + 1) : std::string();
  t = replaceall(t, "PI", "3.14159");
  for (std::size_t i = 0; i < dimletters.size(); ++i)
    t = replaceall(t, std::string(1, dimletters[i]), formulanumbertext(dims[i + 1]));
  t = replaceall(t, "*", "X");

  // Multiplication and division, left to right.
  for (std::size_t round = 0, limit = roundsfor(t); round < limit; ++round) {
    std::size_t x = instr(t, "X"), d = instr(t, "/");
    if (x == 0 && d == 0) break;
    std::size_t q = x == 0 ? d : d == 0 ? x : std::min(x, d);
    applyformulaoperation(t, q, q == x ? "X" : "/");
  }

  // Addition and subtraction, left to right, then the larger of two values.
  for (std::size_t round = 0, limit = roundsfor(t); round < limit; ++round) {
    t = replaceall(t, "--", "+");
    std::size_t plus = instr(t, "+");
    std::size_t minus = firstminusoperator(t);
    std::size_t larger = t.size() > 1 ? instr(t, ">", 2) : 0;
    if (plus == 0 && minus == 0 && larger == 0) break;
    if (plus != 0 && (minus == 0 || plus < minus)) applyformulaoperation(t, plus, "+");
    else if (minus != 0) applyformulaoperation(t, minus, "-");
    else applyformulaoperation(t, larger, ">");
  }
  return val(t);
}

std::string evaluateflatformula(const std::string& text, const dimvalues& dims) {
  std::string t = text;
  for (std::size_t round = 0, limit = roundsfor(t); round < limit; ++round) {
    std::size_t q = instr(t, "SQRT");
    std::string name;
    if (q) {
      name = "SQRT";
    } else if ((q = instr(t, "ARC"))) {
      name = mid(t, q, 6);
    } else if ((q = instr(t, "SIN"))) {
      name = "SIN";
    } else if ((q = instr(t, "COS"))) {
      name = "COS";
    } else if ((q = instr(t, "TAN"))) {
      name = "TAN";
    } else {
      break;
    }
    applyformulaoperation(t, q, name);
  }
  return formulanumbertext(evaluateformulasegment(dims, t, 1, t.size()));
}

double evaluateformula(const std::string& formula, const dimvalues& dims) {
  std::string t;
  for (char c : ucase(formula))
    if (c != ',' && c != ' ') t += c == '*' ? 'X' : c;

  for (std::size_t round = 0, limit = roundsfor(t); round < limit; ++round) {
    std::size_t open = instr(t, "(");
    if (open == 0) break;
    // The innermost parenthesis from the first "(" on.
    while (true) {
      std::size_t a = instr(t, "(", open + 1), b = instr(t, ")", open + 1);
      if (a != 0 && b != 0 && a < b) open = a;
      else break;
    }
    std::size_t close = instr(t, ")", open + 1);
    std::size_t c = close ? close - open : 0;
    // The closing ")" goes in with the inner text; it only ends the last number there.
    std::string inner = mid(t, open + 1, c);
    std::string value = evaluateflatformula(inner, dims);
    t = t.substr(0, open - 1) + value + t.substr(open + c);
  }
  return val(evaluateflatformula(t, dims));
}

flag isnumericformula(const std::string& text) {
  std::string t = ucase(trimvariant(text));
  bool candidate = false;
  for (const char* op : {"+", "-", "*", "X", "/", "SQRT", "SIN", "COS", "TAN", "ARCSIN", "ARCTAN"})
    if (t.find(op) != std::string::npos) candidate = true;
  if (!candidate) return flagfalse;
  for (const char* op : {"+", "-", "*", "X", "/", "SQRT", "ARCSIN", "ARCTAN", "SIN", "COS", "TAN", "."})
    t = replaceall(t, op, "");
  t = trimblanks(t);
  // A number in one pair of parentheses still reads as a number.
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') t = trimblanks(t.substr(1, t.size() - 2));
  return toflag(isnumeric(t));
}

}  // namespace core
