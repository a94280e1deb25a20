# Type stubs of tolmerand._core, the compiled part of the package (Module.cpp).
# The package's public functions (tolmerand/__init__.py) are annotated in place.
import datetime
import os
from typing import Dict, List, Optional, Sequence, Tuple, Union

import numpy as np

# (index of the first refused element or -1, its reason, how many were refused)
_Report = Tuple[int, str, int]

class LeapSeconds:
    """The leap seconds of UTC and the date until which they are known to hold."""

    @staticmethod
    def builtin() -> LeapSeconds: ...
    @staticmethod
    def from_file(path: Union[str, os.PathLike[str]]) -> LeapSeconds: ...
    @staticmethod
    def system() -> LeapSeconds: ...
    @staticmethod
    def default() -> LeapSeconds: ...
    @property
    def expiry(self) -> datetime.date: ...
    @property
    def expiry_mjd(self) -> int: ...
    @property
    def entries(self) -> List[Tuple[datetime.date, int]]: ...
    @property
    def source(self) -> str: ...
    @property
    def hash_verified(self) -> bool: ...
    def gps_minus_utc(self, mjd: int) -> int: ...
    def __len__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...

def set_threads(n: int) -> None: ...
def get_threads() -> int: ...
# week_bits: a truncated week of the week forms (0: full weeks), resolved near
# the instant `near`, or by the system clock when it is None. extended: every
# column read as long double, the reference of the (exact) double reading.
def instants_from_numbers(
    form: int,
    columns: Sequence[np.ndarray],
    utc: bool,
    leap: LeapSeconds,
    mark: bool,
    week_bits: int = 0,
    near: Optional[int] = None,
    extended: bool = False,
) -> Tuple[np.ndarray, Optional[np.ndarray], _Report]: ...
# Texts of a form of TEXT_FORMS (date texts as --date reads them, SINEX epochs
# as --sinex, file names as --file-name), read by the library.
def instants_from_texts(
    column: np.ndarray, utc: bool, leap: LeapSeconds, mark: bool, form: int = 0
) -> Tuple[np.ndarray, Optional[np.ndarray], _Report]: ...
# The period and sampling of file names, seconds (NaN where none).
def file_spans(
    names: np.ndarray, mark: bool
) -> Tuple[np.ndarray, np.ndarray, Optional[np.ndarray], _Report]: ...
def instants_from_datetime64(
    counts: np.ndarray, unit_nanos: int, utc: bool, leap: LeapSeconds, mark: bool
) -> Tuple[np.ndarray, Optional[np.ndarray], _Report]: ...
def fields(
    t: np.ndarray,
    masked: Optional[np.ndarray],
    names: Sequence[str],
    leap: LeapSeconds,
    decimals: int,
    mark: bool,
    want_has: bool,
    datetime64: bool = ...,
    objects: bool = ...,
) -> Tuple[Dict[str, np.ndarray], Optional[np.ndarray], _Report]: ...
def datetime64(
    t: np.ndarray, masked: Optional[np.ndarray], utc: bool, leap: LeapSeconds, mark: bool
) -> Tuple[np.ndarray, np.ndarray, _Report]: ...

FORMS: Dict[str, int]
TEXT_FORMS: Dict[str, int]
FIELDS: Tuple[Tuple[str, str, int], ...]
HAS_INSTANT: int
NO_INSTANT: int
FIRST_INSTANT: int
END_INSTANT: int
AUTO_DECIMALS: int
# The leap-second flag column of fields(datetime64=True): 'utc_leap_second'.
LEAP_SECOND_NAME: str
MIN_PART: int
MIN_WEEK_BITS: int
MAX_WEEK_BITS: int
