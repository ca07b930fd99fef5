#!/usr/bin/env python3
"""Writes "QSO Files/QSO.txt": sample CW contacts for copying practice, one per line.

Every call sign, name and place is invented. The call signs all begin with "Q", a prefix
that is reserved for Q codes and handed to no station, so none of them belongs to a real
operator. The text holds only what the trainer can send: letters, digits, ". , / ?",
spaces, and "^" before a prosign sent as one character (^AR, ^SK, ^BT, ^KN).

The output depends only on the seed below, so running the script again writes the same
file. Usage: python3 make_qsos.py
"""

import pathlib
import random

SEED = 7388
LETTERS = "ABCDEFGHIJKLMNOPRSTUVWXYZ"
# QR, QS, QT and QU begin the Q codes themselves; calls avoid them so they are never misread.
SECOND_LETTERS = "ABCDEFGHIJKLMNOPVWXYZ"

NAMES = [
    "TOM", "ANN", "BOB", "JIM", "SUE", "KEN", "LIZ", "DAN", "PAT", "ROY", "EVA", "BEN",
    "MEG", "TED", "JOE", "AMY", "GUS", "IDA", "NED", "ZOE", "HAL", "FAY", "LEN", "KAY",
    "WALT", "ROSE", "FRED", "JUNE", "MIKE", "NORA", "PETE", "RUTH", "STAN", "VERA", "HANK",
    "OLGA", "ERIK", "GWEN", "IVAN", "LARS", "MARC", "NILS", "OTTO", "PAUL", "RENE", "SVEN",
]

PLACES = [
    "FENWICK", "QUARROWBY", "LARKHOLLOW", "DUNMARROW", "WHISTLECOMBE", "BRINDLEWICK",
    "TARNWOOD", "ELDERHOLM", "OXBRIDGE FALLS", "MOSSGATE", "PELLINGFORD", "CRANEMOOR",
    "HOLLYBANK", "SALTMERE", "GREYWATER", "NORTH KELBY", "ASHCOMBE", "VANTERHOLT",
    "RIVENDALE", "STONEMEAD", "MAPLEHURST", "CORRIBAY", "WESTMARCH", "FARTHINGLEY",
    "BIRCHWAY", "KESTON VALE", "LOWMORROW", "HARTLEPOOLE", "THISTLEBY", "ORMSWICK",
]

RIGS = [
    "HOMEBREW 2 TUBE TX", "SMALL QRP KIT", "OLD HOLLOWSTATE RIG", "NEW SDR TCVR",
    "KIT TCVR", "50 YEAR OLD BOATANCHOR", "TCVR", "TUBE RIG", "RIG I BUILT MYSELF",
]

ANTENNAS = [
    "DIPOLE", "VERTICAL", "END FED WIRE", "LOOP", "3 EL YAGI", "G5RV", "LONG WIRE",
    "INV V", "HEX BEAM", "MAG LOOP", "WIRE IN THE ATTIC", "GROUND PLANE",
]

WEATHER = [
    "SUNNY", "CLOUDY", "RAIN", "SNOW", "FOGGY", "WINDY", "WARM", "COLD", "CLEAR", "HOT",
    "DRIZZLE", "OVERCAST",
]

GREETINGS = ["GM", "GA", "GE"]
RSTS = ["599", "589", "579", "569", "559", "549", "539", "449", "599", "579"]


def call(rng: random.Random) -> str:
    suffix_length = rng.choice([1, 2, 2, 3, 3, 3])
    return ("Q" + rng.choice(SECOND_LETTERS) + str(rng.randrange(10))
            + "".join(rng.choice(LETTERS) for _ in range(suffix_length)))


def two_calls(rng: random.Random) -> tuple[str, str]:
    first = call(rng)
    second = call(rng)
    while second == first:
        second = call(rng)
    return first, second


def cut_numbers(text: str) -> str:
    """Contest style: 9 as N, 0 as T."""
    return text.replace("9", "N").replace("0", "T")


def standard_qso(rng: random.Random) -> str:
    a, b = two_calls(rng)
    name_a, name_b = rng.sample(NAMES, 2)
    qth_a, qth_b = rng.sample(PLACES, 2)
    rst_a, rst_b = rng.choice(RSTS), rng.choice(RSTS)
    greet = rng.choice(GREETINGS)
    rig = rng.choice(RIGS)
    ant = rng.choice(ANTENNAS)
    pwr = rng.choice([5, 10, 50, 100, 400])
    wx = rng.choice(WEATHER)
    temp = rng.randrange(-10, 35)
    temp_text = f"{temp} C" if temp >= 0 else f"MINUS {-temp} C"
    return " ".join([
        f"CQ CQ CQ DE {a} {a} {a} K",
        f"{a} DE {b} {b} K",
        f"{b} DE {a} {greet} OM ES TNX FER CALL ^BT UR RST {rst_a} {rst_a} ^BT",
        f"NAME {name_a} {name_a} ^BT QTH {qth_a} {qth_a} ^BT HW CPY? ^AR {b} DE {a} K",
        f"{a} DE {b} R {greet} {name_a} TNX FER RPRT ^BT UR RST {rst_b} {rst_b} ^BT",
        f"NAME {name_b} {name_b} ^BT QTH {qth_b} {qth_b} ^BT",
        f"RIG HR {rig} AT {pwr} W ES ANT {ant} ^BT WX {wx} ES {temp_text} ^BT",
        f"HW? ^AR {a} DE {b} K",
        f"{b} DE {a} R FB {name_b} TNX FER QSO ES HPE CUL 73 ^SK {b} DE {a} TU E E",
    ])


def ragchew(rng: random.Random) -> str:
    a, b = two_calls(rng)
    name_a, name_b = rng.sample(NAMES, 2)
    qth_a, qth_b = rng.sample(PLACES, 2)
    rst_a, rst_b = rng.choice(RSTS), rng.choice(RSTS)
    years = rng.randrange(2, 60)
    age = rng.randrange(18, 88)
    topics = rng.sample([
        f"BEEN A HAM FER {years} YRS ES STILL LUV CW",
        f"AGE HR IS {age} ES RETIRED NW SO PLENTY OF TIME FER RADIO",
        "JUST PUT UP A NEW ANT ES IT WORKS FB",
        "BAND CONDX NOT SO GUD TODAY BUT UR SIG IS SOLID",
        "WORKING ON A NEW KIT ON THE BENCH THIS WEEK",
        "XYL IS CALLING ME FER DINNER SOON",
        "GARDEN IS DOING WELL ES TOMATOES NEARLY RIPE",
        "LEARNING TO COPY IN MY HEAD AT 25 WPM",
        f"WILL BE ON THE AIR AGN TMW ON {rng.choice([7030, 10116, 14060, 3560, 18086])} KHZ",
        "SENT MY CARD VIA BURO ^BT PSE QSL",
        "USING A STRAIGHT KEY TODAY FER FUN",
        "OUR CLUB MEETS EVERY FRIDAY ES WE HAVE A CW NET",
        "NICE TO MEET A NEW STN ON THE BAND",
        "QRM IS HEAVY HR SO PSE QRS",
    ], 3)
    return " ".join([
        f"{a} DE {b} {b} K",
        f"{b} DE {a} {rng.choice(GREETINGS)} DR OM ES TNX FER CALL ^BT RST {rst_a} ^BT",
        f"NAME HR {name_a} ^BT QTH {qth_a} ^BT {topics[0]} ^BT SO HW CPY? {b} DE {a} ^KN",
        f"R R {name_a} FB ES TNX ^BT UR {rst_b} IN {qth_b} ^BT NAME IS {name_b} ^BT",
        f"{topics[1]} ^BT {topics[2]} ^BT BK",
        f"BK QSL ALL {name_b} ^BT VY NICE ^BT WL I MUST QRT NW ^BT TNX FER FB QSO",
        f"73 ES GL ^SK {b} DE {a}",
        f"TNX {name_a} 73 CUL ^SK {a} DE {b} E E",
    ])


def short_contact(rng: random.Random) -> str:
    a, b = two_calls(rng)
    name_b = rng.choice(NAMES)
    rst_a, rst_b = rng.choice(RSTS), rng.choice(RSTS)
    return " ".join([
        f"CQ DE {a} {a} K",
        f"{b}",
        f"{b} TU UR {rst_a} {rst_a} ^BT NAME {rng.choice(NAMES)} ^BT HW?",
        f"R TNX UR {rst_b} ^BT NAME {name_b} ^BT 73 TU",
        f"TU {name_b} 73 ^SK {a} QRZ?",
    ])


def contest(rng: random.Random) -> str:
    run = call(rng)
    qsos = [f"CQ TEST {run} {run} TEST"]
    number = rng.randrange(1, 990)
    for _ in range(rng.randrange(2, 5)):
        caller = call(rng)
        sent = cut_numbers(f"{number:03d}")
        received = cut_numbers(f"{rng.randrange(1, 1000):03d}")
        if rng.random() < 0.3:
            qsos.append(f"{caller[:3]}? {caller} {caller} {caller} 5NN {sent} 5NN {received}")
        else:
            qsos.append(f"{caller} {caller} 5NN {sent} TU 5NN {received}")
        qsos.append(f"TU {run} TEST")
        number += 1
    return " ".join(qsos)


def zone_contest(rng: random.Random) -> str:
    run = call(rng)
    caller = call(rng)
    zone_a, zone_b = rng.randrange(1, 41), rng.randrange(1, 41)
    return (f"CQ TEST {run} {run} {caller} {caller} 5NN {cut_numbers(str(zone_a))} "
            f"TU 5NN {cut_numbers(str(zone_b))} TU {run}")


def sprint(rng: random.Random) -> str:
    a, b = two_calls(rng)
    nr_a, nr_b = rng.randrange(1, 400), rng.randrange(1, 400)
    name_a, name_b = rng.sample(NAMES, 2)
    area_a, area_b = rng.sample([p.split()[0][:3] for p in PLACES], 2)
    return (f"CQ SS {a} {b} {a} {nr_a} {name_a} {area_a} {b} {nr_b} {name_b} {area_b} "
            f"TU {a} SS")


def dx_pileup(rng: random.Random) -> str:
    dx = "Q" + rng.choice(SECOND_LETTERS) + str(rng.randrange(10)) + rng.choice(LETTERS)
    callers = [call(rng) for _ in range(rng.randrange(1, 4))]
    parts = [f"CQ DX {dx} {dx} UP {rng.randrange(1, 6)}"]
    for caller in callers:
        parts.append(f"{caller[-2:]}? {caller} 5NN TU {dx} UP")
    parts.append("QRZ?")
    return " ".join(parts)


def qrp_contact(rng: random.Random) -> str:
    a, b = two_calls(rng)
    pwr = rng.choice([1, 2, 3, 5])
    name_a, name_b = rng.sample(NAMES, 2)
    return " ".join([
        f"CQ QRP CQ QRP DE {a}/P {a}/P K",
        f"{a}/P DE {b} K",
        f"{b} DE {a}/P TNX ^BT UR {rng.choice(RSTS)} ^BT PWR {pwr} W ^BT NAME {name_a}",
        f"^BT ON A HILL NR {rng.choice(PLACES)} ^BT BK",
        f"BK R FB {name_a} UR {rng.choice(RSTS)} WID ONLY {pwr} W ^BT NAME {name_b} ^BT 72 GL",
        f"^SK {a}/P DE {b} TU",
    ])


def mobile(rng: random.Random) -> str:
    a, b = two_calls(rng)
    name = rng.choice(NAMES)
    return (f"{a} DE {b}/M {b}/M ^KN {b}/M DE {a} GE {name} UR {rng.choice(RSTS)} "
            f"QSB ^BT HW? ^KN R R ALL OK ^BT DRIVING NR {rng.choice(PLACES)} ^BT "
            f"QRT NW 73 ^SK TU 73 ^SK")


def qsl_request(rng: random.Random) -> str:
    a, b = two_calls(rng)
    return (f"{b} DE {a} TNX FER NEW ONE ^BT PSE QSL VIA BURO OR LOTW ^BT "
            f"MY QSL IS SURE ^BT 73 ^SK {a} DE {b} QSL QSL TU 73 ^SK")


KINDS = [
    (standard_qso, 30),
    (ragchew, 25),
    (short_contact, 20),
    (contest, 15),
    (zone_contest, 8),
    (sprint, 6),
    (dx_pileup, 8),
    (qrp_contact, 6),
    (mobile, 4),
    (qsl_request, 4),
]

ALLOWED = set("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,/? ^")


def main() -> int:
    rng = random.Random(SEED)
    lines = []
    for make, count in KINDS:
        for _ in range(count):
            line = " ".join(make(rng).split())
            bad = set(line) - ALLOWED
            if bad:
                raise SystemExit(f"unsendable characters {sorted(bad)} in: {line}")
            lines.append(line)
    rng.shuffle(lines)
    out = pathlib.Path(__file__).resolve().parent / "QSO Files" / "QSO.txt"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text("\n".join(lines) + "\n", encoding="ascii")
    print(f"wrote {out} ({len(lines)} QSOs)")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
